// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Calls check(bytes) with every string of up to maxLength bytes drawn from alphabet, shortest
// first, and stops at the first fatal failure.
template <class Check>
void ForEveryString(std::span<const unsigned char> alphabet, std::size_t maxLength, const Check& check) {
    for (std::size_t length = 0; length <= maxLength; ++length) {
        std::vector<std::size_t> digits(length, 0);
        for (;;) {
            std::string bytes;
            for (const std::size_t digit : digits)
                bytes.push_back(static_cast<char>(alphabet[digit]));
            check(bytes);
            if (::testing::Test::HasFatalFailure())
                return;
            std::size_t i = 0;
            while (i < length && ++digits[i] == alphabet.size())
                digits[i++] = 0;
            if (i == length)
                break;
        }
    }
}
