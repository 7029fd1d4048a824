// SPDX-License-Identifier: MIT
#include "ui/AnsiText.h"

#include "core/AnsiCodePage.h"

QString FromAnsi(std::string_view bytes) {
    // char16_t and QChar are both 16-bit code units, so the QString takes the UTF-16 text with no
    // conversion.
    const std::u16string text = AnsiCodePage::Active().ToUnicode(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::string ToAnsi(const QString& text) {
    return AnsiCodePage::Active().FromUnicode(std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                                                                  static_cast<std::size_t>(text.size())));
}

// A character that the code page lacks comes back as "?", which shows what will be saved.
QString ThroughAnsi(const QString& text) {
    return FromAnsi(ToAnsi(text));
}
