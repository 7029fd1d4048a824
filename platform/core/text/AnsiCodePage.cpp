// SPDX-License-Identifier: MIT
#include "core/text/AnsiCodePage.h"

#include "core/Exception.h"
#include "core/text/NameQuoting.h"
#include "core/text/Utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// Windows-1251, bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr char16_t kWindows1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

void AppendUtf16(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
    } else {
        text.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    }
}

// Longer names are cut in the error text, so that the error box still fits on the screen.
constexpr std::size_t kShownNameLength = 40;

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The name for an error text: at most kShownNameLength characters, cut between characters.
std::string ShownName(const std::string& name) {
    std::size_t end = 0;
    for (std::size_t shown = 0; end < name.size() && shown < kShownNameLength; ++shown)
        for (++end; end < name.size() && IsUtf8Continuation(name[end]);)
            ++end;
    return end < name.size() ? name.substr(0, end) + "..." : name;
}

// iconv drops every character of a name but ASCII letters, digits and a few marks, and takes what
// follows "//" as options (//TRANSLIT, //IGNORE), so "Кодовая", " " or "//" would all name the
// locale's own character set. A code page name is a name of those characters alone.
bool IsPlainCodePageName(const std::string& name) {
    const auto allowed = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    };
    const auto alphanumeric = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    return std::all_of(name.begin(), name.end(), allowed) && std::any_of(name.begin(), name.end(), alphanumeric);
}

// iconv's names of UTF-8 ("UTF-8", "utf-8", "UTF8" ...), told by their letters and digits alone.
bool NamesUtf8(const std::string& name) {
    std::string letters;
    for (const char c : name)
        if (c != '-' && c != '_')
            letters.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    return letters == "UTF8";
}

[[noreturn]] void RaiseUnknownCodePage(const std::string& name) {
    throw Exception("Unknown code page " + DoubleQuotedName(ShownName(name)));
}

// One iconv conversion descriptor, closed on scope exit.
class IconvHandle {
public:
    IconvHandle(const std::string& to, const std::string& from) : m_cd(iconv_open(to.c_str(), from.c_str())) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            RaiseUnknownCodePage(to == "UTF-16LE" ? from : to);
    }
    ~IconvHandle() { iconv_close(m_cd); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts in to out; returns false with errno set when iconv stops early.
    bool Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return iconv(m_cd, const_cast<char**>(&in), &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    }

    // What one character's bytes give on their own, from the initial state and back to it.
    enum class Outcome {
        Converted,  // into out, and nothing more on the way back to the initial state
        Invalid,    // no character of the code page (EILSEQ)
        Incomplete, // only the start of one (EINVAL)
        Stateful,   // nothing, or more on the way back: a shift, or a character held back for the next
    };
    Outcome ConvertAlone(std::string_view in, std::string& out) {
        char buffer[32];
        const char* inPtr = in.data();
        char* outPtr = buffer;
        std::size_t inLeft = in.size(), outLeft = sizeof buffer;
        if (!Convert(inPtr, inLeft, outPtr, outLeft))
            return errno == EILSEQ ? Outcome::Invalid : errno == EINVAL ? Outcome::Incomplete : Outcome::Stateful;
        out.assign(buffer, outPtr);
        const std::size_t converted = outLeft;
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outLeft != converted)
            return Outcome::Stateful;
        return out.empty() ? Outcome::Stateful : Outcome::Converted;
    }

private:
    iconv_t m_cd;
};

std::string Utf16Bytes(char16_t unit) {
    return {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
}

// Whether what bytes give on their own is a character of one or two bytes: nothing at all (a byte
// or pair the code page leaves out), or a character that goes back, on its own, into at most two
// bytes with no state left over. Incomplete bytes here are a character of more bytes.
bool IsByteOrPairCharacter(IconvHandle& toUnicode, IconvHandle& fromUnicode, std::string_view bytes) {
    std::string units, back;
    const IconvHandle::Outcome there = toUnicode.ConvertAlone(bytes, units);
    if (there != IconvHandle::Outcome::Converted)
        return there == IconvHandle::Outcome::Invalid;
    const IconvHandle::Outcome outcome = fromUnicode.ConvertAlone(units, back);
    return outcome == IconvHandle::Outcome::Invalid || (outcome == IconvHandle::Outcome::Converted && back.size() <= 2);
}

// Whether the code page keeps ASCII as itself, one byte each way, and every other character as one
// byte or a lead byte and a trail byte, with no state between characters: what the fields, typing
// and the decoders' byte searches take for granted. Read from iconv's own table, so UTF-16, UTF-7,
// EBCDIC, the ISO-2022 pages, pages of longer characters (EUC-JP, GB18030) and those that hold a
// letter back for a combining mark (CP1258) are not code pages here.
bool IsByteOrPairCodePage(const std::string& name) {
    IconvHandle toUnicode("UTF-16LE", name);
    IconvHandle fromUnicode(name, "UTF-16LE");
    std::string out;
    for (char16_t ascii = 0; ascii < 0x80; ++ascii) {
        const std::string byte(1, static_cast<char>(ascii));
        if (toUnicode.ConvertAlone(byte, out) != IconvHandle::Outcome::Converted || out != Utf16Bytes(ascii))
            return false;
        if (fromUnicode.ConvertAlone(Utf16Bytes(ascii), out) != IconvHandle::Outcome::Converted || out != byte)
            return false;
    }
    for (int high = 0x80; high < 0x100; ++high) {
        const std::string byte(1, static_cast<char>(high));
        if (toUnicode.ConvertAlone(byte, out) != IconvHandle::Outcome::Incomplete) {
            if (!IsByteOrPairCharacter(toUnicode, fromUnicode, byte))
                return false;
            continue;
        }
        for (int trail = 0; trail < 0x100; ++trail)
            if (!IsByteOrPairCharacter(toUnicode, fromUnicode, byte + static_cast<char>(trail)))
                return false;
    }
    return true;
}

// The UTF-16 unit of a single byte in the code page, or the byte's own value when the code page
// leaves it undefined (as Windows does); -1 when the byte only starts a character.
int ConvertSingleByte(IconvHandle& toUnicode, unsigned char byte) {
    const char in[1] = {static_cast<char>(byte)};
    char16_t out[2] = {};
    const char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (toUnicode.Convert(inPtr, inLeft, outPtr, outLeft))
        return outLeft == sizeof out - 2 ? out[0] : byte;
    return errno == EINVAL ? -1 : byte;
}

// The characters of a double-byte code page's bytes (units from ConvertSingleByte), one of its own
// for each byte: a single byte above 0x7F keeps its character unless that is Latin-1 or an
// earlier byte has it; every other byte shows as the Latin-1 character of its value.
std::array<char16_t, 256> OwnCharacterPerByte(const std::array<int, 256>& units) {
    std::array<char16_t, 256> chars{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto taken = chars.begin() + byte;
        const bool own = byte >= 0x80 && units[byte] >= 0x100 && std::find(chars.begin(), taken, units[byte]) == taken;
        chars[byte] = static_cast<char16_t>(own ? units[byte] : byte);
    }
    return chars;
}

std::optional<AnsiCodePage>& ActiveStorage() {
    static std::optional<AnsiCodePage> active;
    return active;
}

} // namespace

const AnsiCodePage& AnsiCodePage::Active() {
    std::optional<AnsiCodePage>& active = ActiveStorage();
    if (!active) {
        const char* name = std::getenv("VODUVI_CODEPAGE");
        active = name && *name ? Load(name) : Windows1251();
    }
    return *active;
}

void AnsiCodePage::SetActive(const AnsiCodePage& page) {
    ActiveStorage() = page;
}

AnsiCodePage AnsiCodePage::Windows1251() {
    AnsiCodePage page;
    page.m_name = "CP1251";
    for (int byte = 0; byte < 0x80; ++byte)
        page.m_byteChars[byte] = static_cast<char16_t>(byte);
    for (int byte = 0x80; byte < 0xC0; ++byte)
        page.m_byteChars[byte] = kWindows1251High[byte - 0x80];
    for (int byte = 0xC0; byte < 0x100; ++byte)
        page.m_byteChars[byte] = static_cast<char16_t>(0x0410 + byte - 0xC0);
    page.BuildReverseTable();
    return page;
}

AnsiCodePage AnsiCodePage::Load(const std::string& iconvName) {
    if (!IsPlainCodePageName(iconvName))
        RaiseUnknownCodePage(iconvName);
    IconvHandle toUnicode("UTF-16LE", iconvName);
    AnsiCodePage page;
    page.m_name = iconvName;
    if (NamesUtf8(iconvName)) {
        // Each byte on its own shows as the Latin-1 character of its value.
        page.m_utf8 = true;
        for (int byte = 0; byte < 256; ++byte)
            page.m_byteChars[byte] = static_cast<char16_t>(byte);
        page.BuildReverseTable();
        return page;
    }
    if (!IsByteOrPairCodePage(iconvName))
        RaiseUnknownCodePage(iconvName);
    std::array<int, 256> units{};
    for (int byte = 0; byte < 256; ++byte) {
        units[byte] = ConvertSingleByte(toUnicode, static_cast<unsigned char>(byte));
        page.m_leadBytes[byte] = units[byte] < 0;
        page.m_hasLeadBytes = page.m_hasLeadBytes || units[byte] < 0;
    }
    if (page.m_hasLeadBytes)
        page.m_byteChars = OwnCharacterPerByte(units);
    else
        std::copy(units.begin(), units.end(), page.m_byteChars.begin());
    page.BuildReverseTable();
    if (page.m_hasLeadBytes)
        page.BuildPairTables();
    return page;
}

void AnsiCodePage::BuildPairTables() {
    auto tables = std::make_shared<PairTables>();
    tables->characters.assign(0x10000, 0);
    tables->pairs.assign(0x10000, 0);
    // The characters that single bytes already have: ASCII and the bytes above with one of their own.
    for (int byte = 0; byte < 256; ++byte)
        if (byte < 0x80 || m_byteChars[byte] != byte)
            tables->pairs[m_byteChars[byte]] = 1;
    IconvHandle toUnicode("UTF-16LE", m_name);
    for (int lead = 0; lead < 256; ++lead) {
        if (!m_leadBytes[lead])
            continue;
        // Control bytes and the space always stand on their own, so a line break is never a trail.
        for (int trail = 0x21; trail < 256; ++trail) {
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t out[2] = {};
            const char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 2, outLeft = sizeof out;
            const bool one = toUnicode.Convert(inPtr, inLeft, outPtr, outLeft) && outLeft == sizeof out - 2;
            if (!one || out[0] == 0 || IsHighSurrogate(out[0]) || IsLowSurrogate(out[0]) || tables->pairs[out[0]])
                continue;
            const int pair = lead << 8 | trail;
            tables->characters[pair] = out[0];
            tables->pairs[out[0]] = static_cast<std::uint16_t>(pair);
        }
    }
    for (int byte = 0; byte < 256; ++byte)
        if (tables->pairs[m_byteChars[byte]] == 1)
            tables->pairs[m_byteChars[byte]] = 0;
    m_pairs = std::move(tables);
}

void AnsiCodePage::BuildReverseTable() {
    auto reverse = std::make_shared<std::vector<std::int16_t>>(0x10000, std::int16_t{-1});
    // Later bytes must not shadow earlier ones that share a character; walk backwards.
    for (int byte = 255; byte >= 0; --byte)
        (*reverse)[m_byteChars[byte]] = static_cast<std::int16_t>(byte);
    m_reverse = std::move(reverse);
}

const std::array<char16_t, 256>* AnsiCodePage::SingleByteTable() const {
    return m_hasLeadBytes || m_utf8 ? nullptr : &m_byteChars;
}

std::u16string AnsiCodePage::ToUnicode(std::string_view bytes) const {
    std::u16string text;
    if (m_utf8) {
        text.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size();) {
            const Utf8::Character c = Utf8::Decode(bytes.substr(i));
            AppendUtf16(text, c.length ? c.codePoint : U'?');
            i += c.length ? c.length : 1;
        }
        return text;
    }
    if (!m_hasLeadBytes) {
        text.resize(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            text[i] = m_byteChars[static_cast<unsigned char>(bytes[i])];
        return text;
    }
    IconvHandle toUnicode("UTF-16LE", m_name);
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        // Convert one character at a time so a broken sequence costs only its own byte.
        const std::size_t width = IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        char16_t out[4] = {};
        const char* in = bytes.data() + i;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = width, outLeft = sizeof out;
        if (toUnicode.Convert(in, inLeft, outPtr, outLeft))
            text.append(out, (sizeof out - outLeft) / 2);
        else
            text.push_back(u'?');
        i += width;
    }
    return text;
}

std::string AnsiCodePage::FromUnicode(std::u16string_view text) const {
    std::string bytes;
    if (m_utf8) {
        bytes.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
                Utf8::Append(bytes, 0x10000 + ((text[i] - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                ++i;
            } else {
                Utf8::Append(bytes, IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]) ? U'?' : text[i]);
            }
        }
        return bytes;
    }
    if (!m_hasLeadBytes) {
        bytes.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::int16_t byte = (*m_reverse)[text[i]];
            bytes.push_back(byte < 0 ? '?' : static_cast<char>(byte));
            // A character beyond the basic plane is one "?", not two.
            if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
                ++i;
        }
        return bytes;
    }
    IconvHandle fromUnicode(m_name, "UTF-16LE");
    bytes.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        const bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        const std::size_t units = pair ? 2 : 1;
        char out[8] = {};
        const char* in = reinterpret_cast<const char*>(text.data() + i);
        char* outPtr = out;
        std::size_t inLeft = units * 2, outLeft = sizeof out;
        if (fromUnicode.Convert(in, inLeft, outPtr, outLeft))
            bytes.append(out, sizeof out - outLeft);
        else
            bytes.push_back('?');
        i += units;
    }
    return bytes;
}
