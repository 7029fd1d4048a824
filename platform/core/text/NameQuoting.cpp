// SPDX-License-Identifier: MIT
#include "core/text/NameQuoting.h"

#include "core/text/Utf8.h"

namespace {

// How many bytes at the start of text make one printable character; 0 when its first byte is not
// the start of one.
std::size_t PrintableLength(std::string_view text) {
    // Callers pass a non-empty view, since front() is read without a check.
    const auto first = static_cast<unsigned char>(text.front());
    if (first < 0x80)
        return first >= 0x20 && first < 0x7F ? 1 : 0;
    const Utf8::Character character = Utf8::Decode(text);
    return character.codePoint >= 0xA0 ? character.length : 0; // U+0080 to U+009F are C1 controls
}

void AppendEscape(std::string& out, unsigned char byte) {
    // Pairs of a control byte and the letter of its C escape, e.g. '\n' then 'n'; a byte found at
    // an even index is emitted as a backslash and the letter after it.
    constexpr std::string_view kNamed = "\aa\bb\ff\nn\rr\tt\vv";
    for (std::size_t i = 0; i < kNamed.size(); i += 2) {
        if (static_cast<unsigned char>(kNamed[i]) == byte) {
            out += '\\';
            out += kNamed[i + 1];
            return;
        }
    }
    // Three octal digits of the byte: ESC, 27, gives 0, 3, 3, so \033.
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

} // namespace

bool IsPrintableText(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = PrintableLength(text.substr(at));
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string ShellQuoted(std::string_view text) {
    std::string out = "'";
    bool escaping = false; // inside a $'...' part
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = PrintableLength(text.substr(at));
        if (length == 0) {
            // Closes the plain quote and opens a $'...' part; e.g. "a", ESC, "b" becomes
            // 'a'$'\033''b'.
            if (!escaping)
                out += "'$'";
            escaping = true;
            AppendEscape(out, static_cast<unsigned char>(text[at++]));
            continue;
        }
        if (escaping)
            out += "''"; // ends the $'...' part and quotes again
        escaping = false;
        if (text[at] == '\'')
            out += "'\\''";
        else
            out.append(text.substr(at, length));
        at += length;
    }
    out += '\'';
    return out;
}

std::string PrintableName(std::string_view name) {
    return !name.empty() && IsPrintableText(name) ? std::string(name) : ShellQuoted(name);
}

std::string DoubleQuotedName(std::string_view name) {
    // An empty name counts as printable here, so it shows as "".
    if (!IsPrintableText(name))
        return ShellQuoted(name);
    std::string quoted = "\"";
    quoted.append(name);
    quoted += '"';
    return quoted;
}
