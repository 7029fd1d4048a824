// SPDX-License-Identifier: MIT
#include "codecs/streaming/PieceEncoder.h"

#include "codecs/methods/IdCoderUUE.h"

#include <cstring>
#include <utility>

TPieceEncoder::TPieceEncoder(TIdEncoder& encoder, TEncodingPieces pieces, TKeep keep)
    : m_encoder(encoder), m_pieces(pieces), m_keep(std::move(keep)) {
    // With kRunningLines every block goes straight to the running encoder, which calls m_keep
    // itself; Took then returns early, so m_carried stays 0 and m_bytes holds only the one block.
    if (m_pieces == TEncodingPieces::kRunningLines)
        m_running.emplace(dynamic_cast<TIdEncoderQuotedPrintable&>(encoder).Running(m_keep));
    if (m_pieces == TEncodingPieces::kWholeBase64Lines)
        m_lines = &dynamic_cast<TIdEncoderBase64&>(encoder);
}

// The buffer is replaced only when carried plus count no longer fit, by one of exactly that size,
// with the carried bytes copied to its front so the block lands right after them: 2 carried and
// count 4096 give 4098 bytes, the room starting at 2.
std::span<char> TPieceEncoder::Room(std::size_t count) {
    if (m_carried + count > m_capacity) {
        auto bytes = std::make_unique_for_overwrite<char[]>(m_carried + count);
        if (m_carried > 0)
            std::memcpy(bytes.get(), m_bytes.get(), m_carried);
        m_bytes = std::move(bytes);
        m_capacity = m_carried + count;
    }
    return {m_bytes.get() + m_carried, count};
}

void TPieceEncoder::Took(std::size_t count) {
    const std::size_t held = m_carried + count;
    if (m_running) {
        m_running->Add(std::string_view(m_bytes.get(), held));
        return;
    }
    // Cut at whole 3-byte groups: 10 held bytes give a piece of 9, and the last byte is carried.
    std::size_t piece = held - held % 3;
    if (m_pieces == TEncodingPieces::kWholeLines) {
        // Until the text is known to be longer than one line of its own may be, nothing is cut.
        const bool mayBeOneLine = !m_encodedAny && held <= TIdEncoderUUEBase::kOneLineMaxBytes;
        piece = mayBeOneLine ? 0 : held - held % TIdEncoderUUEBase::kLineBytes;
    }
    // Nothing is cut: the held bytes already stand at the front and simply wait.
    if (piece == 0) {
        m_carried = held;
        return;
    }
    EncodePiece(std::string_view(m_bytes.get(), piece));
    m_carried = held - piece;
    // memmove, since what is left and the piece it moves over may overlap.
    std::memmove(m_bytes.get(), m_bytes.get() + piece, m_carried);
}

void TPieceEncoder::End() {
    if (m_running)
        return m_running->End();
    // An empty text still encodes once: to what EncodeText gives for it.
    if (m_carried > 0 || !m_encodedAny)
        EncodePiece(std::string_view(m_bytes.get(), m_carried));
    m_carried = 0;
}

void TPieceEncoder::EncodePiece(std::string_view bytes) {
    // Whole-line pieces are joined by CR LF, so each one after the first is preceded by it.
    if (m_pieces == TEncodingPieces::kWholeLines && m_encodedAny)
        m_keep("\r\n");
    if (m_lines)
        m_column = m_lines->EncodeTextAfter(bytes, m_column, m_text);
    else
        m_encoder.EncodeTextInto(bytes, m_text);
    // m_text is reused, so the view handed on holds only until the next piece is encoded.
    m_keep(m_text);
    m_encodedAny = true;
}
