// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"
#include "codecs/methods/IdCoderBase64.h"
#include "codecs/streaming/PieceCuts.h"
#include "codecs/streaming/SourceMap.h"
#include "codecs/streaming/SpillingBuffer.h"
#include "codecs/streaming/TextPlace.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Decodes a text that comes in blocks of any size, cutting it where the method's rules allow, and
// hands each decoded piece on as soon as nothing that follows can change it: the pieces joined are
// what DecodeText of the whole text gives, and an error is raised as soon as nothing that follows
// can change it either. A decoder's error with a place comes out as ECodecErrorAt, placed in the
// whole text: each piece keeps a map of where its bytes stand in the text, through cuts, held runs
// and what a shortener took out of a piece with no cut yet (TDecodingPieces::shorten).
class TPieceDecoder {
public:
    using TKeep = std::function<void(std::string_view decoded)>;

    // Quoted-printable runs of blanks and line breaks past runMemory bytes wait in a temporary file.
    TPieceDecoder(TIdDecoder& decoder, TDecodingPieces pieces, TKeep keep, std::size_t runMemory);

    // The text is expected to hold this many bytes (a regular file's size): a method with no cut,
    // which holds the whole text, makes room for all of it at once.
    void ExpectSize(std::uint64_t bytes);
    // Room for the next block: at least atLeast bytes, and no fewer than are carried; for a method
    // with no cut, which holds the whole text until End, what is left of the room that ExpectSize
    // made, however little.
    std::span<char> Room(std::size_t atLeast);
    // count bytes (at least one) of the room hold the next block. Raises the decoder's error, placed,
    // when nothing that follows can change it, and ESystemError when a held run cannot be kept.
    void Took(std::size_t count);
    // The text has ended. Raises what DecodeText of the whole text would raise, placed.
    void End();

    // An error was met that the rest of the text may still replace (Base64's uneven size comes
    // first); the rest is cut but no longer decoded.
    bool ErrorWaits() const { return m_waitingError != nullptr; }
    // Where that error stands in the text (its first byte), so that a reader can count what came
    // after it; where the text had been taken to when the error has no place.
    std::uint64_t WaitingErrorOffset() const { return m_waitingErrorOffset; }
    // Raises that error, for a text that is left before its end.
    [[noreturn]] void RaiseWaitingError() const;

private:
    void DecodePiece();
    void HoldOpenPiece();
    bool TakeBlankRun();
    void PassRunOn(bool withBlanks);
    // Decodes a copy of text (the decoder consumes what it is given, and text may still be asked
    // for the place of its error), followed by followedBy. Raises the decoder's error placed by map.
    std::string Decode(const std::string& text, const TSourceMap& map, std::string_view followedBy = {});
    // Keeps the decoder's error being handled as the one that waits.
    void KeepWaitingError(const EIdException& error);

    TIdDecoder& m_decoder;
    const TIdDecoderBase64* m_garbageDecoder = nullptr; // passes garbage over, with passOverGarbage
    TDecodingPieces m_pieces;
    TKeep m_keep;
    std::string m_piece, m_carry;
    TSourceMap m_pieceMap, m_carryMap;
    std::string m_copy;   // the buffer that the decoder is given
    TTextPosition m_read; // after the last byte taken, once Took has returned
    std::size_t m_carried = 0;
    std::uint64_t m_expected = 0;      // ExpectSize's, for a method with no cut; 0 for none
    bool m_carryInPiece = false;       // no cut: Room moved the carry into m_piece, Took not yet called
    std::exception_ptr m_waitingError; // already placed
    std::uint64_t m_waitingErrorOffset = 0;
    TSpillingBuffer m_run;         // a run of blanks and line breaks whose end has not come yet
    bool m_runAfterEscape = false; // the run follows an "=", which takes its first line breaks
};
