// SPDX-License-Identifier: MIT
#include "IdCoder3to4.h"

#include <vector>

namespace {

std::array<std::uint8_t, 256> ExpandTable(const TIdDecodeTable& table) {
    std::array<std::uint8_t, 256> full;
    full.fill(kNotInAlphabet);
    for (std::size_t code = 1; code <= 127; ++code)
        full[code] = table[code - 1];
    return full;
}

} // namespace

TIdEncoder3to4::TIdEncoder3to4(TComponent* owner, std::string_view alphabet, char fillChar)
    : TIdEncoder(owner), m_codingTable(alphabet), m_fillChar(fillChar) {}

std::array<char, 4> TIdEncoder3to4::EncodeGroup(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) const {
    const std::string& a = m_codingTable;
    return {a[b1 >> 2], a[((b1 & 3) << 4) | (b2 >> 4)], a[((b2 & 15) << 2) | (b3 >> 6)], a[b3 & 63]};
}

std::string TIdEncoder3to4::Encode(TStream& source, std::int32_t count) {
    if (count != kAllBytes && count % 3 > 0)
        throw EIdException("Uneven size in Encode.");
    std::int64_t n = source.Size() - source.Position();
    if (count < n)
        n = count;
    if (n <= 0)
        return {};

    std::vector<unsigned char> copy;
    const unsigned char* in = source.ReadDirect(n);
    if (!in) {
        copy.resize(static_cast<std::size_t>(n));
        source.ReadBuffer(copy.data(), n);
        in = copy.data();
    }

    const auto length = static_cast<std::size_t>(n);
    std::string result(((length + 2) / 3) * 4, '\0');
    char* out = result.data();
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3, out += 4) {
        const auto group = EncodeGroup(in[i], in[i + 1], in[i + 2]);
        out[0] = group[0], out[1] = group[1], out[2] = group[2], out[3] = group[3];
    }
    if (const std::size_t rest = length - i; rest > 0) {
        const auto group = EncodeGroup(in[i], rest > 1 ? in[i + 1] : 0, 0);
        out[0] = group[0];
        out[1] = group[1];
        out[2] = rest > 1 ? group[2] : m_fillChar;
        out[3] = m_fillChar;
    }
    return result;
}

TIdDecoder4to3::TIdDecoder4to3(TComponent* owner, const TIdDecodeTable& table, char fillChar)
    : TIdDecoder(owner), m_decodeTable(table), m_fillChar(fillChar) {}

std::array<std::uint8_t, 3> TIdDecoder4to3::DecodeGroup(char c1, char c2, char c3, char c4) const {
    const auto value = [this](char c) -> std::uint32_t {
        const auto code = static_cast<unsigned char>(c);
        return code >= 1 && code <= 127 ? m_decodeTable[code - 1] : kNotInAlphabet;
    };
    const std::uint32_t v = (value(c1) << 18) | (value(c2) << 12) | (value(c3) << 6) | value(c4);
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

void TIdDecoder4to3::DecodeToStream(std::string text, TStream& dest) {
    if (text.size() % 4 != 0)
        throw EIdException("Uneven size in DecodeToStream.");
    const std::size_t produced = DecodeInPlace(text.data(), text.size());
    if (produced > 0)
        dest.WriteBuffer(text.data(), static_cast<std::int64_t>(produced));
}

std::size_t TIdDecoder4to3::DecodeInPlace(char* text, std::size_t length) const {
    const auto table = ExpandTable(m_decodeTable);
    auto* out = reinterpret_cast<unsigned char*>(text);
    std::size_t produced = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        const char* g = text + i;
        const std::size_t bytes = g[2] == m_fillChar ? 1 : g[3] == m_fillChar ? 2 : 3;
        const std::uint32_t t1 = table[static_cast<unsigned char>(g[0])];
        const std::uint32_t t2 = table[static_cast<unsigned char>(g[1])];
        const std::uint32_t t3 = table[static_cast<unsigned char>(g[2])];
        const std::uint32_t t4 = table[static_cast<unsigned char>(g[3])];
        // Only characters whose bits reach a byte that is output must be in the alphabet.
        const bool invalid = t1 == kNotInAlphabet || t2 == kNotInAlphabet || (bytes >= 2 && t3 == kNotInAlphabet) ||
                             (bytes == 3 && t4 == kNotInAlphabet);
        if (invalid)
            throw EIdException("Invalid character in DecodeToStream.");
        const std::uint32_t v = (t1 << 18) | (t2 << 12) | (t3 << 6) | t4;
        out[produced++] = static_cast<unsigned char>(v >> 16);
        if (bytes >= 2)
            out[produced++] = static_cast<unsigned char>(v >> 8);
        if (bytes == 3)
            out[produced++] = static_cast<unsigned char>(v);
    }
    return produced;
}
