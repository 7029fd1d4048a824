// SPDX-License-Identifier: MIT
#pragma once

#include "core/text/AnsiCodePage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The bytes of a charset named in mail, turned into characters of a code page through iconv, as
// they come: a character whose bytes are cut between two pieces waits for the next one. Nothing is
// ever dropped or replaced: what cannot be turned is a failure at its first byte.
class TCharsetRun {
public:
    enum class TFault {
        kInvalid,  // bytes that are no character of the charset, or a character cut off at the end
        kNotInPage // a character the code page lacks
    };
    struct TFailure {
        TFault fault;
        std::uint64_t at; // the first byte of that character, counted from the run's first byte
    };

    // Nullopt when iconv does not know charset, or charset is no plain name (ASCII letters,
    // digits, "-_.:"; iconv would read "//" as options). A charset that is the code page itself
    // (by name, letters and digits alone, or for a single-byte code page by iconv's tables of
    // both) is passed through unchanged, every byte as it is.
    static std::optional<TCharsetRun> Open(std::string_view charset, const AnsiCodePage& page);

    ~TCharsetRun();
    TCharsetRun(TCharsetRun&&) noexcept;
    TCharsetRun& operator=(TCharsetRun&&) noexcept;

    // Starts a new run of the same charset.
    void Restart();

    // The run's next bytes: appends the characters that are complete to out.
    std::optional<TFailure> Add(std::string_view bytes, std::string& out);
    // The run has ended: bytes still waiting are a character cut off.
    std::optional<TFailure> End();

    // The run's bytes turned so far; those after it wait for the rest of their character.
    std::uint64_t Settled() const;

private:
    struct TState;
    explicit TCharsetRun(std::unique_ptr<TState> state);
    std::unique_ptr<TState> m_state;
};

// Letters and digits of a charset name in capitals: "utf-8", "UTF8" and "Utf_8" are one charset.
std::string CharsetKey(std::string_view charset);
