// SPDX-License-Identifier: MIT
#include "codecs/methods/CharsetRun.h"

#include "core/text/Utf8.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <utility>

namespace {

// The value iconv_open returns on failure, also used here to mean "nothing to close".
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// One iconv descriptor, closed with its owner.
struct TIconv {
    iconv_t cd = kNoIconv;
    TIconv() = default;
    TIconv(const std::string& to, const std::string& from) : cd(iconv_open(to.c_str(), from.c_str())) {}
    TIconv(TIconv&& other) noexcept : cd(std::exchange(other.cd, kNoIconv)) {}
    // Swapping hands the old descriptor to `other`, whose destructor closes it.
    TIconv& operator=(TIconv&& other) noexcept {
        std::swap(cd, other.cd);
        return *this;
    }
    ~TIconv() {
        if (cd != kNoIconv)
            iconv_close(cd);
    }
    bool IsOpen() const { return cd != kNoIconv; }
};

// Only letters, digits and "-_.:" are allowed, and at least one letter or digit is needed. So an
// empty name or "--" fails, and so does any name with "/", which keeps iconv suffixes such as
// "//IGNORE" out.
bool IsPlainName(std::string_view name) {
    bool alphanumeric = false;
    for (const char c : name) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.' && c != ':')
            return false;
        alphanumeric = alphanumeric || letterOrDigit;
    }
    return alphanumeric;
}

// Each byte alone through iconv into UTF-32: its character, or -1 where it is none, or -2 where it
// starts one of more bytes (so UTF-8 and ASCII, which agree on every byte that is a character
// alone, still differ).
std::array<long, 256> ByteTable(const std::string& charset) {
    // If the charset cannot be opened, the loop never runs and the table stays all zeros.
    std::array<long, 256> table{};
    TIconv toUnicode("UTF-32LE", charset);
    for (int byte = 0; byte < 256 && toUnicode.IsOpen(); ++byte) {
        // Resets the shift state, so each byte is converted as if it started the text.
        iconv(toUnicode.cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(byte);
        unsigned char out[4];
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        // EINVAL (an incomplete sequence) marks a lead byte as -2; any other error gives -1.
        // Success counts only when exactly one 4-byte unit came out; otherwise the entry is -1.
        if (iconv(toUnicode.cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            table[byte] = errno == EINVAL ? -2 : -1;
        else
            table[byte] = outLeft == 0 ? static_cast<long>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24) : -1;
    }
    return table;
}

// Matching keys decide at once: "utf-8" and "UTF8" both become "UTF8". Otherwise, only for a
// single-byte page, all 256 byte mappings of both charsets are compared.
bool IsThePage(std::string_view charset, const AnsiCodePage& page) {
    const std::string key = CharsetKey(charset);
    if (key == CharsetKey(page.Name()) || (page.IsUtf8() && key == "UTF8"))
        return true;
    return page.SingleByteTable() && ByteTable(std::string(charset)) == ByteTable(page.Name());
}

} // namespace

struct TCharsetRun::TState {
    explicit TState(const AnsiCodePage& codePage) : page(codePage) {}

    AnsiCodePage page;
    bool passThrough = false;
    TIconv toUnicode;    // charset -> UTF-32LE
    TIconv fromUnicode;  // UTF-32LE -> a double-byte code page
    std::string waiting; // the start of a character cut between two pieces
    // Input bytes whose characters were fully converted or passed through; failures report their
    // offsets from this count.
    std::uint64_t settled = 0;

    // c in the code page, appended to out; false when the page lacks it.
    bool PutCharacter(char32_t c, std::string& out) {
        if (page.IsUtf8()) {
            Utf8::Append(out, c);
            return true;
        }
        if (page.SingleByteTable()) {
            // A single-byte page is looked up by char16_t, so anything above U+FFFF counts as
            // missing.
            const int byte = c <= 0xFFFF ? page.ByteOfCharacter(static_cast<char16_t>(c)) : -1;
            if (byte >= 0)
                out.push_back(static_cast<char>(byte));
            return byte >= 0;
        }
        // UTF-32LE byte order, matching the source side that fromUnicode was opened with.
        const unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                                     static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
        char buffer[16];
        char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in));
        char* outPtr = buffer;
        std::size_t inLeft = sizeof in, outLeft = sizeof buffer;
        if (iconv(fromUnicode.cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return false;
        out.append(buffer, outPtr);
        return true;
    }
};

// Fails (nullopt) for a name that is not plain, or for a charset iconv cannot open. It also fails
// when a double-byte page has no UTF-32LE converter. Only that kind of page needs fromUnicode.
std::optional<TCharsetRun> TCharsetRun::Open(std::string_view charset, const AnsiCodePage& page) {
    if (!IsPlainName(charset))
        return std::nullopt;
    auto state = std::make_unique<TState>(page);
    state->toUnicode = TIconv("UTF-32LE", std::string(charset));
    if (!state->toUnicode.IsOpen())
        return std::nullopt;
    state->passThrough = IsThePage(charset, page);
    if (!state->passThrough && !page.IsUtf8() && !page.SingleByteTable()) {
        state->fromUnicode = TIconv(page.Name(), "UTF-32LE");
        if (!state->fromUnicode.IsOpen())
            return std::nullopt;
    }
    return TCharsetRun(std::move(state));
}

TCharsetRun::TCharsetRun(std::unique_ptr<TState> state) : m_state(std::move(state)) {}
TCharsetRun::~TCharsetRun() = default;
TCharsetRun::TCharsetRun(TCharsetRun&&) noexcept = default;
TCharsetRun& TCharsetRun::operator=(TCharsetRun&&) noexcept = default;

// Drops any half-read character and sets the count back to 0. toUnicode's state is reset only when
// it is actually used.
void TCharsetRun::Restart() {
    m_state->waiting.clear();
    m_state->settled = 0;
    if (!m_state->passThrough)
        iconv(m_state->toUnicode.cd, nullptr, nullptr, nullptr, nullptr);
}

std::optional<TCharsetRun::TFailure> TCharsetRun::Add(std::string_view bytes, std::string& out) {
    TState& s = *m_state;
    if (s.passThrough) {
        out.append(bytes);
        s.settled += bytes.size();
        return std::nullopt;
    }
    // Bytes left over from the last call come first, so a character split between two pieces is
    // joined up.
    s.waiting.append(bytes);
    // One character at a time (room for two UTF-32 units: a few charsets give a letter and a
    // combining mark for one code), so that each knows where its bytes start.
    char* inPtr = s.waiting.data();
    std::size_t inLeft = s.waiting.size();
    std::optional<TFailure> failure;
    while (inLeft > 0 && !failure) {
        unsigned char units[8];
        char* outPtr = reinterpret_cast<char*>(units);
        std::size_t outLeft = sizeof units;
        const char* start = inPtr;
        // Eight bytes of output hold at most two units. So iconv stops with E2BIG after one or two
        // characters, which lets `start` mark where each character's bytes begin.
        const std::size_t result = iconv(s.toUnicode.cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        // A character the page lacks is reported at `settled`, the start of the bytes this iconv
        // call took.
        for (std::size_t unit = 0; unit + 4 <= sizeof units - outLeft && !failure; unit += 4) {
            const char32_t c = units[unit] | units[unit + 1] << 8 | units[unit + 2] << 16 |
                               static_cast<char32_t>(units[unit + 3]) << 24;
            if (!s.PutCharacter(c, out))
                failure = TFailure{TFault::kNotInPage, s.settled};
        }
        // Neither input taken nor output written: an E2BIG here means the character needs more
        // than eight bytes of output, so it is reported as invalid.
        const bool stuck = inPtr == start && outLeft == sizeof units;
        if (!failure && (error == EILSEQ || (error == E2BIG && stuck)))
            failure = TFailure{TFault::kInvalid, s.settled + static_cast<std::uint64_t>(inPtr - start)};
        // EINVAL leaves an incomplete character at the end; it stays in `waiting` for the next
        // Add. After a failure, `settled` is not moved on.
        if (failure || error == EINVAL)
            break;
        s.settled += static_cast<std::uint64_t>(inPtr - start);
    }
    // Keeps only the bytes not consumed: an unfinished character, or the bytes from the failure
    // on.
    s.waiting.erase(0, s.waiting.size() - inLeft);
    return failure;
}

// Bytes still waiting at the end are a character that never finished.
std::optional<TCharsetRun::TFailure> TCharsetRun::End() {
    if (m_state->waiting.empty())
        return std::nullopt;
    return TFailure{TFault::kInvalid, m_state->settled};
}

std::uint64_t TCharsetRun::Settled() const {
    return m_state->settled;
}

// Uppercases ASCII letters, keeps digits and drops everything else. For example, "iso_8859-1"
// becomes "ISO88591".
std::string CharsetKey(std::string_view charset) {
    std::string key;
    for (const char c : charset) {
        if (c >= 'a' && c <= 'z')
            key.push_back(static_cast<char>(c - 'a' + 'A'));
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key.push_back(c);
    }
    return key;
}
