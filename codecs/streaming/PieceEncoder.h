// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"
#include "codecs/methods/IdCoderBase64.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How a method's encoding may go piece by piece.
enum class TEncodingPieces {
    // Base64: pieces of 3 * k bytes encode to the concatenation of their texts.
    kWholeGroups,
    // UUE and XXE: pieces of 45 * k bytes of a text longer than 63 bytes encode to their lines
    // joined by CR LF (a text of 46 to 63 bytes is one line of its own).
    kWholeLines,
    // Base64 in lines (TIdEncoderBase64): pieces of 3 * k bytes, each encoded as the going on of
    // the line that the piece before it left (TIdEncoderBase64::EncodeTextAfter).
    kWholeBase64Lines,
    // Quoted-printable: the lines run on across any cut; the encoder carries what a block leaves
    // open (QuotedPrintable::TRunningEncoder).
    kRunningLines,
};

// Encodes a text that comes in blocks of any size, handing on each piece's text as soon as it is
// made: the texts handed on, joined, are what EncodeText of the whole text gives. What a block
// leaves over (less than a group or a line) waits for the next.
class TPieceEncoder {
public:
    using TKeep = std::function<void(std::string_view encoded)>;

    // A kRunningLines method's encoder is a TIdEncoderQuotedPrintable, and a kWholeBase64Lines
    // method's a TIdEncoderBase64 (std::bad_cast otherwise).
    TPieceEncoder(TIdEncoder& encoder, TEncodingPieces pieces, TKeep keep);

    // Room for the next block of up to count bytes.
    std::span<char> Room(std::size_t count);
    // count bytes of the room (none for an input that ended) hold the next block.
    void Took(std::size_t count);
    // The text has ended: the rest is encoded and handed on.
    void End();

private:
    void EncodePiece(std::string_view bytes);

    TIdEncoder& m_encoder;
    TEncodingPieces m_pieces;
    TKeep m_keep;
    std::optional<QuotedPrintable::TRunningEncoder> m_running;
    TIdEncoderBase64* m_lines = nullptr; // kWholeBase64Lines
    std::size_t m_column = 0;            // the characters on m_lines' last line so far
    // The bytes left over from the last block, then the room for the next; never zero-filled.
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_carried = 0;
    std::string m_text; // each piece's text, in one buffer that serves every piece
    bool m_encodedAny = false;
};
