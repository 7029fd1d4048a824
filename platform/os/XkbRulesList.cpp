// SPDX-License-Identifier: MIT
#include "os/XkbRulesList.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    // Only spaces and tabs are cut at the front, while a trailing \r is cut too, so lists with CR
    // LF line ends read the same. A blank line gives an empty view.
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

} // namespace

std::string LayoutOfGroupDescription(std::istream& rulesList, std::string_view description) {
    enum class Section { Other, Layout, Variant } section = Section::Other;
    std::string line;
    while (std::getline(rulesList, line)) {
        if (line.starts_with('!')) {
            const std::string_view title = Trimmed(std::string_view(line).substr(1));
            // Any other header, such as "! model", makes the lines after it ignored until the next
            // "! layout" or "! variant".
            section = title == "layout" ? Section::Layout : title == "variant" ? Section::Variant : Section::Other;
            continue;
        }
        if (section == Section::Other)
            continue;
        const std::string_view entry = Trimmed(line);
        const std::size_t gap = entry.find_first_of(" \t");
        // A line with no gap between name and description is skipped.
        if (gap == std::string_view::npos)
            continue;
        std::string_view layout = entry.substr(0, gap);
        std::string_view text = Trimmed(entry.substr(gap));
        if (section == Section::Variant) {
            // A variant's line names its layout before the description.
            const std::size_t colon = text.find(':');
            if (colon == std::string_view::npos)
                continue;
            // In "phonetic   ru: Russian (phonetic)", layout becomes "ru" and text becomes
            // "Russian (phonetic)".
            layout = text.substr(0, colon);
            text = Trimmed(text.substr(colon + 1));
        }
        // Matching is exact, and the first match in file order wins.
        if (text == description)
            return std::string(layout);
    }
    // Also reached when the stream failed to open, since getline then reads nothing.
    return {};
}
