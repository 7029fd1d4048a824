// SPDX-License-Identifier: MIT
#include "ui/services/FieldFilling.h"

#include "ui/controls/Memo.h"

#include <utility>

bool FillFieldWhileAnswering(QWidget* window, TMemo* field, const QString& what, std::size_t bytes,
                             const std::function<std::string(TWorkProgress& progress)>& make) {
    // The lines are laid out into a local layout and handed to the field only after the work
    // ended, so a stopped or failing run leaves the field untouched.
    WrapLayout lines = field->EmptyLayout();
    std::string text;
    const bool ended = RunWhileAnswering(window, what, bytes, [&](TWorkProgress& progress) {
        text = make(progress);
        const std::uint64_t size = text.size();
        // Making the text fills the first half of the bar. For a 10 MB text the bar is at half
        // once it is made, and laying out each byte adds to it; a false return stops the layout.
        progress.Set(size, 2 * size);
        lines.layout(text, [&](std::size_t laidOut) {
            progress.Set(size + laidOut, 2 * size);
            return !progress.Stopped();
        });
    });
    if (!ended)
        return false;
    field->SetText(std::move(text), std::move(lines));
    return true;
}
