// SPDX-License-Identifier: MIT
#include "codecs/methods/EncodedWords.h"

#include "codecs/IdCoder.h"
#include "codecs/methods/CharsetRun.h"
#include "codecs/methods/EncodedWordSyntax.h"
#include "core/text/NameQuoting.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <utility>

using EncodedWordSyntax::TScan;
using EncodedWordSyntax::TWord;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The blanks and folds from from on: where they end, and whether more text could still lengthen them.
struct TGap {
    std::size_t end;
    bool open;
};

TGap GapAt(std::string_view text, std::size_t from, bool atEnd) {
    std::size_t at = from;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        const std::size_t lineBreak = text[at] == '\n' ? 1 : text.compare(at, 2, "\r\n") == 0 ? 2 : 0;
        const bool crAtEnd = text[at] == '\r' && at + 1 == text.size();
        if (crAtEnd || (lineBreak > 0 && at + lineBreak == text.size()))
            return {at, !atEnd};
        if (lineBreak == 0 || !IsBlank(text[at + lineBreak]))
            return {at, false};
        at += lineBreak;
    }
    return {at, !atEnd};
}

constexpr std::size_t kOpenCharsets = 16;

// A word of the run now being turned: where its bytes start in the run, where it stands in the text.
struct TRunWord {
    std::uint64_t runStart;
    std::uint64_t offset;
    std::size_t length;
};

} // namespace

struct TEncodedWordsDecoder::TState {
    explicit TState(const AnsiCodePage& codePage) : page(codePage) {}

    AnsiCodePage page;
    std::string pending;            // the text not yet settled
    std::uint64_t pendingStart = 0; // its offset in the whole text
    // The charsets met so far, kept open: iconv loads a charset's module anew for every descriptor
    // once the last one closed, which cost more than all the rest of decoding.
    std::map<std::string, TCharsetRun> charsets;
    TCharsetRun* run = nullptr; // after an encoded word: the run of its charset
    std::string runKey;
    std::deque<TRunWord> runWords;
    std::uint64_t runBytes = 0;

    [[noreturn]] void Raise(std::string message, std::uint64_t offset, std::size_t length) const {
        throw EIdException(std::move(message), static_cast<std::int64_t>(offset), static_cast<std::int64_t>(length));
    }

    [[noreturn]] void RaiseAt(const TCharsetRun::TFailure& failure) const {
        const TRunWord* word = &runWords.front();
        for (const TRunWord& candidate : runWords)
            if (candidate.runStart <= failure.at)
                word = &candidate;
        Raise(failure.fault == TCharsetRun::TFault::kNotInPage
                  ? "Character not in the code page in an encoded word."
                  : "Invalid character for its charset in an encoded word.",
              word->offset, word->length);
    }

    void EndRun() {
        if (!run)
            return;
        if (const auto failure = run->End())
            RaiseAt(*failure);
        run = nullptr;
        runWords.clear();
    }

    // The run of charset, or nullptr when iconv does not know it. Only a few stay open, whatever
    // the text names. Kept by the name as written (in capitals), since iconv may not know every
    // spelling of one CharsetKey.
    TCharsetRun* Charset(std::string_view charset) {
        std::string key(charset);
        for (char& c : key)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        const auto known = charsets.find(key);
        if (known != charsets.end())
            return &known->second;
        std::optional<TCharsetRun> opened = TCharsetRun::Open(charset, page);
        if (!opened)
            return nullptr;
        if (charsets.size() >= kOpenCharsets)
            charsets.clear();
        return &charsets.emplace(key, std::move(*opened)).first->second;
    }

    // The word at pending[at] joins the run of its charset (a new one after another charset).
    void AddWord(const TWord& word, std::size_t at, std::string& out) {
        const std::uint64_t offset = pendingStart + at;
        std::string key = CharsetKey(word.charset);
        if (!run || key != runKey) {
            EndRun();
            run = Charset(word.charset);
            if (!run)
                Raise("Unknown charset " + PrintableName(word.charset) + " in an encoded word.", offset, word.length);
            run->Restart();
            runKey = std::move(key);
            runBytes = 0;
        }
        runWords.push_back({runBytes, offset, word.length});
        runBytes += word.bytes.size();
        if (const auto failure = run->Add(word.bytes, out))
            RaiseAt(*failure);
        while (runWords.size() > 1 && runWords[1].runStart <= run->Settled())
            runWords.pop_front();
    }

    // Where decoding goes on, and whether it waits there for more text.
    struct TStep {
        std::size_t next;
        bool wait;
    };

    // After an encoded word, at pending[at]: the next word past the gap joins it, or the run ends.
    TStep AfterWord(std::size_t at, bool atEnd, std::string& out) {
        const TGap gap = GapAt(pending, at, atEnd);
        const bool tooLong = gap.end - at > EncodedWordSyntax::kLongestGap;
        if (gap.open && !tooLong)
            return {at, true};
        if (!tooLong && pending.compare(gap.end, 2, "=?") == 0) {
            TWord word;
            const TScan scan = EncodedWordSyntax::ScanWord(std::string_view(pending).substr(gap.end), atEnd, word);
            if (scan == TScan::kUnfinished)
                return {at, true};
            if (scan == TScan::kWord) {
                AddWord(word, gap.end, out);
                return {gap.end + word.length, false};
            }
        } else if (!tooLong && !atEnd && gap.end + 1 == pending.size() && pending[gap.end] == '=') {
            return {at, true};
        }
        EndRun();
        out.append(pending, at, gap.end - at);
        return {gap.end, false};
    }

    // Text outside encoded words from at on, up to the next word.
    TStep InText(std::size_t at, bool atEnd, std::string& out) {
        const std::size_t start = pending.find("=?", at);
        if (start == std::string::npos) {
            // A last "=" may start a word with the next piece.
            const bool mayStart = !atEnd && pending.back() == '=';
            const std::size_t end = pending.size() - (mayStart ? 1 : 0);
            out.append(pending, at, end - at);
            return {end, mayStart};
        }
        out.append(pending, at, start - at);
        TWord word;
        switch (EncodedWordSyntax::ScanWord(std::string_view(pending).substr(start), atEnd, word)) {
        case TScan::kWord:
            AddWord(word, start, out);
            return {start + word.length, false};
        case TScan::kMalformed:
            out.push_back('=');
            return {start + 1, false};
        case TScan::kUnfinished:
            break;
        }
        return {start, true};
    }

    void Decode(bool atEnd, std::string& out) {
        std::size_t at = 0;
        while (at < pending.size()) {
            const TStep step = run != nullptr ? AfterWord(at, atEnd, out) : InText(at, atEnd, out);
            at = step.next;
            if (step.wait)
                break;
        }
        pending.erase(0, at);
        pendingStart += at;
        if (atEnd)
            EndRun();
    }
};

TEncodedWordsDecoder::TEncodedWordsDecoder(const AnsiCodePage& page) : m_state(std::make_unique<TState>(page)) {}
TEncodedWordsDecoder::~TEncodedWordsDecoder() = default;

void TEncodedWordsDecoder::Add(std::string_view piece, std::string& out) {
    m_state->pending.append(piece);
    m_state->Decode(false, out);
}

void TEncodedWordsDecoder::End(std::string& out) {
    m_state->Decode(true, out);
}

std::size_t TEncodedWordsDecoder::HeldBytes() const {
    const TState& s = *m_state;
    const std::uint64_t end = s.pendingStart + s.pending.size();
    const std::uint64_t from =
        s.runWords.empty() ? s.pendingStart : std::min(s.pendingStart, s.runWords.front().offset);
    return static_cast<std::size_t>(end - from);
}

std::string DecodeEncodedWords(std::string_view text, const AnsiCodePage& page) {
    TEncodedWordsDecoder decoder(page);
    std::string out;
    decoder.Add(text, out);
    decoder.End(out);
    return out;
}

bool HoldsEncodedWords(std::string_view text) {
    return EncodedWordSyntax::HoldsEncodedWord(text);
}
