// SPDX-License-Identifier: MIT
#include "codecs/streaming/PieceDecoder.h"

#include "codecs/IdCoder3to4.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

TPieceDecoder::TPieceDecoder(TIdDecoder& decoder, TDecodingPieces pieces, TKeep keep, std::size_t runMemory)
    : m_decoder(decoder), m_pieces(pieces), m_keep(std::move(keep)), m_run(runMemory) {
    if (m_pieces.passOverGarbage)
        m_garbageDecoder = &dynamic_cast<const TIdDecoderBase64&>(decoder);
}

void TPieceDecoder::ExpectSize(std::uint64_t bytes) {
    if (m_pieces.cut || bytes >= m_carry.max_size())
        return;
    m_expected = bytes;
    // One more byte for the read that finds the end.
    m_carry.reserve(static_cast<std::size_t>(bytes) + 1);
}

std::span<char> TPieceDecoder::Room(std::size_t atLeast) {
    std::size_t room = 0;
    if (m_pieces.cut) {
        // What is carried, then the block, in the piece's own buffer: fresh memory costs more than
        // copying what is carried. A block no shorter than the carry searches a long stretch
        // without a cut a logarithmic number of times.
        m_piece.assign(m_carry);
        m_pieceMap = m_carryMap;
        room = std::max(atLeast, m_piece.size());
    } else {
        // The whole text is carried: it grows in its own buffer, filling what it has before it
        // doubles, instead of being copied at every block.
        m_piece.swap(m_carry);
        std::swap(m_pieceMap, m_carryMap); // a run for every block: a copy would cost as much
        m_carryInPiece = true;
        room = m_piece.capacity() - m_piece.size();
        const bool holdsExpected = m_expected > 0 && m_piece.capacity() > m_expected;
        if (room < atLeast && !holdsExpected)
            room = std::max(atLeast, m_piece.size());
    }
    m_carried = m_piece.size();
    // Not zero-filled: the reader writes the room, and Took keeps what it wrote. The size asked
    // for, not the operation's argument, which GCC 12's library makes the new capacity.
    m_piece.resize_and_overwrite(m_carried + room, [size = m_carried + room](char*, std::size_t) { return size; });
    return {m_piece.data() + m_carried, room};
}

void TPieceDecoder::Took(std::size_t count) {
    m_carryInPiece = false;
    m_piece.resize(m_carried + count);
    if (m_garbageDecoder)
        m_garbageDecoder->PassOverGarbage(std::span<char>(m_piece).subspan(m_carried));
    // The block's lines are counted once, as far as each step needs them: m_read is moved on to its
    // end as the piece is carried on.
    m_pieceMap.Add(m_carried, m_read);
    // A held run goes on into the piece, or ends where it starts.
    if (m_pieces.blankRuns && !m_run.Empty() && !TakeBlankRun())
        return;
    if (!m_pieces.cut)
        return HoldOpenPiece();
    std::size_t cut = m_pieces.cut(m_piece);
    // A run at the start of a piece is taken aside only when it leaves no cut.
    if (cut == 0 && m_pieces.blankRuns) {
        if (!TakeBlankRun())
            return;
        cut = m_pieces.cut(m_piece);
    }
    if (cut == 0)
        return HoldOpenPiece();
    m_carry.assign(m_piece, cut);
    m_carryMap = m_pieceMap;
    m_carryMap.DropFront(m_piece, cut);
    m_read = m_carryMap.PositionAt(m_carry, m_carry.size());
    m_piece.resize(cut);
    DecodePiece();
}

void TPieceDecoder::End() {
    if (m_carryInPiece) { // a room that took nothing: the carry is what it was
        m_piece.resize(m_carried);
        m_carry.swap(m_piece);
        std::swap(m_carryMap, m_pieceMap);
        m_carryInPiece = false;
    }
    if (!m_run.Empty()) // then nothing is carried: the run ends the text
        return PassRunOn(false);
    // The last piece may hold the whole text's own error (Base64's uneven size), which comes first;
    // but not an invalid character of its own (a last group that its pads complete may have one),
    // which comes after the one that waits: it is decoded for its size alone, each character that
    // counts standing in for itself as an "A".
    if (m_waitingError && m_pieces.endErrorFirst) {
        std::string sizeOnly = m_carry;
        std::replace_if(
            sizeOnly.begin(), sizeOnly.end(), [](char c) { return !IsSkippedBlank(c); }, 'A');
        Decode(sizeOnly, m_carryMap);
        std::rethrow_exception(m_waitingError);
    }
    // A decoder that never fails is handed the text itself: no copy is needed to place an error.
    std::string decoded = m_pieces.neverFails ? m_decoder.DecodeText(std::move(m_carry)) : Decode(m_carry, m_carryMap);
    if (m_waitingError)
        std::rethrow_exception(m_waitingError);
    m_keep(decoded);
}

void TPieceDecoder::RaiseWaitingError() const {
    std::rethrow_exception(m_waitingError);
}

void TPieceDecoder::DecodePiece() {
    if (m_waitingError)
        return;
    try {
        const std::string_view goesOn(&m_pieces.goesOn, m_pieces.goesOn ? 1 : 0);
        std::string decoded = Decode(m_piece, m_pieceMap, goesOn);
        if (m_pieces.goesOn) {
            if (decoded.empty() || decoded.back() != m_pieces.goesOn)
                throw std::logic_error("a piece lost the character that shows it goes on");
            decoded.pop_back();
        }
        m_keep(decoded);
        m_copy = std::move(decoded); // its buffer serves the next copy
    } catch (const EIdException& error) {
        if (!m_pieces.endErrorFirst)
            throw;
        KeepWaitingError(error);
    }
}

void TPieceDecoder::KeepWaitingError(const EIdException& error) {
    m_waitingError = std::current_exception();
    m_waitingErrorOffset = error.HasPlace() ? static_cast<std::uint64_t>(error.Offset()) : m_read.offset;
}

void TPieceDecoder::HoldOpenPiece() {
    m_read = m_pieceMap.PositionAt(m_piece, m_piece.size());
    if (m_pieces.shorten) {
        m_copy.assign(m_piece);
        m_pieces.shorten(m_copy);
        m_pieceMap = m_pieceMap.OfSubsequence(m_piece, m_copy);
        m_piece.swap(m_copy);
    }
    // Decoded for its error alone: a settled piece that fails fails whatever follows.
    if (m_pieces.settled && !m_waitingError && m_pieces.settled(m_piece))
        Decode(m_piece, m_pieceMap, "\n");
    if (m_pieces.complete && !m_waitingError) {
        try {
            Decode(m_piece, m_pieceMap, m_pieces.complete(m_piece));
        } catch (const EIdException& error) {
            KeepWaitingError(error);
        }
    }
    m_carry.swap(m_piece);
    std::swap(m_carryMap, m_pieceMap);
}

std::string TPieceDecoder::Decode(const std::string& text, const TSourceMap& map, std::string_view followedBy) {
    m_copy.assign(text);
    m_copy += followedBy;
    try {
        return m_decoder.DecodeText(std::move(m_copy));
    } catch (const EIdException& error) {
        if (!error.HasPlace())
            throw;
        // What is wrong may spread over bytes that a shortener took out (blanks inside a group).
        const auto first = static_cast<std::size_t>(error.Offset());
        const auto last = first + static_cast<std::size_t>(error.Length()) - 1;
        const TTextPosition at = map.PositionAt(text, first);
        const std::uint64_t end = map.PositionAt(text, last).offset + 1;
        throw ECodecErrorAt(error.Message(), static_cast<std::int64_t>(at.offset),
                            static_cast<std::int64_t>(end - at.offset),
                            LineColumnAt(at, std::string_view(text).substr(first)));
    }
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// A run at the start of the piece joins the run held before it; without one, a run may start after
// an "=". Once anything else follows, the run decodes as itself and the piece goes on after it.
// Returns whether anything of the piece is left; if not, nothing is carried.
bool TPieceDecoder::TakeBlankRun() {
    const std::string_view piece(m_piece);
    const bool afterEscape =
        m_run.Empty() && piece.size() > 1 && piece[0] == '=' && LeadingBlankRun(piece.substr(1, 1)) == 1;
    const std::size_t start = afterEscape ? 1 : 0;
    const std::size_t run = start + LeadingBlankRun(piece.substr(start));
    if (run == 0 && m_run.Empty())
        return true;
    m_runAfterEscape = m_runAfterEscape || afterEscape;
    m_run.Append(piece.substr(start, run - start));
    m_pieceMap.DropFront(m_piece, run);
    m_piece.erase(0, run);
    if (m_piece.empty()) {
        m_read = m_pieceMap.PositionAt(m_piece, 0);
        m_carry.clear();
        m_carryMap = m_pieceMap;
        return false;
    }
    PassRunOn(true);
    return true;
}

// As the decoder would: without blanks at the end of the text, and less the up to two line breaks
// that an "=" before the run takes.
void TPieceDecoder::PassRunOn(bool withBlanks) {
    int breaksTaken = m_runAfterEscape ? 2 : 0;
    std::string kept;
    m_run.ForEachPart([&](std::string_view part) {
        if (withBlanks && breaksTaken == 0)
            return m_keep(part);
        kept.clear();
        for (const char c : part) {
            if (!withBlanks && IsBlank(c))
                continue;
            if (breaksTaken > 0 && (c == '\r' || c == '\n')) {
                --breaksTaken;
                continue;
            }
            breaksTaken = 0;
            kept += c;
        }
        m_keep(kept);
    });
    m_run.Clear();
    m_runAfterEscape = false;
}
