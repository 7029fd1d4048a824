// SPDX-License-Identifier: MIT
// Base64 beside aklomp/base64 and simdutf as ../shared/peers/peerbench.sh sets them, with the cache
// made cold and clean before every timed call (a read of 256 MiB of other memory, which also writes
// back what the call before left dirty) and the rows taking every place in the order in turn. In
// peerbench's fixed order the row right after memcpy runs about a tenth slower, whichever encoder it
// is, and the decoding of ours reads a copy of its text made just before it, partly still in the
// cache: here no row gains or loses by its place. Built by bench/peerbench_cold.sh, for measuring
// only. Prints the best and median GB/s (10^9 bytes of plain text a second) of every row.
#include "bench/BenchText.h"
#include "codecs/kernels/ThreeToFourKernels.h"
#include "codecs/methods/IdCoderMIME.h"

#include <libbase64.h>
#include <malloc.h>
#include <simdutf.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct TRow {
    const char* name;
    std::function<void()> run;
    std::function<void()> prepare = [] {};
    std::vector<double> gigabytesPerSecond = {};
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // As peerbench: freed blocks stay in the heap, so that no row pays for faulting in fresh pages.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    const std::size_t size = (argc > 1 ? std::stoul(argv[1]) : 64) << 20;
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 16;
    const std::string text = MakeBenchText(size);
    TIdEncoderMIME encoder(nullptr);
    TIdDecoderMIME decoder(nullptr);
    const std::string base64 = encoder.EncodeText(text);
    std::string chars(base64.size() + 64, '\0'), bytes(size + 64, '\0'), copy(size, '\0'), held, input;
    std::vector<std::uint64_t> other((std::size_t{256} << 20) / sizeof(std::uint64_t), 1);
    const auto& kernel = ThreeToFourKernels::ActiveKernel();
    const std::string family = std::getenv("VODUVI_KERNEL") ? std::getenv("VODUVI_KERNEL") : "";
    const int flags = family == "avx512"   ? BASE64_FORCE_AVX512
                      : family == "avx2"   ? BASE64_FORCE_AVX2
                      : family == "ssse3"  ? BASE64_FORCE_SSSE3
                      : family == "scalar" ? BASE64_FORCE_PLAIN
                                           : 0;
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* plain = reinterpret_cast<const unsigned char*>(text.data());
    std::vector<TRow> rows = {
        {"memcpy", [&] { std::memcpy(copy.data(), text.data(), size); }},
        {"encode ours EncodeText", [&] { held = encoder.EncodeText(text); }},
        {"encode ours kernel", [&] { kernel.encode(plain, size - size % 3, chars.data(), kAlphabet); }},
        {"encode aklomp",
         [&] {
             std::size_t length = 0;
             base64_encode(text.data(), size, chars.data(), &length, flags);
         }},
        {"encode simdutf", [&] { simdutf::binary_to_base64(text.data(), size, chars.data()); }},
        {"decode ours DecodeText", [&] { held = decoder.DecodeText(std::move(input)); }, [&] { input = base64; }},
        {"decode aklomp",
         [&] {
             std::size_t length = 0;
             base64_decode(base64.data(), base64.size(), bytes.data(), &length, flags);
         }},
        {"decode simdutf", [&] { (void)simdutf::base64_to_binary(base64.data(), base64.size(), bytes.data()); }},
    };
    if (decoder.DecodeText(std::string(base64)) != text ||
        simdutf::binary_to_base64(text.data(), size, chars.data()) != base64.size() ||
        std::memcmp(chars.data(), base64.data(), base64.size()) != 0) {
        std::puts("the coders differ");
        return 1;
    }
    volatile std::uint64_t scrubbed = 0; // kept, so that the reads that cool the cache stay
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t place = 0; place < rows.size(); ++place) {
            TRow& row = rows[(place + static_cast<std::size_t>(round)) % rows.size()];
            row.prepare();
            std::uint64_t sum = 0;
            for (std::size_t at = 0; at < other.size(); at += 8) // a word per cache line
                sum += other[at];
            scrubbed = sum;
            const auto start = std::chrono::steady_clock::now();
            row.run();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            row.gigabytesPerSecond.push_back(static_cast<double>(size) / took.count() / 1e9);
        }
    }
    std::printf("kernel in use: %s; simdutf implementation: %s; %zu MiB, %d rounds\n", std::string(kernel.name).c_str(),
                std::string(simdutf::get_active_implementation()->name()).c_str(), size >> 20, rounds);
    for (const TRow& row : rows)
        std::printf("%-26s best %6.2f  median %6.2f GB/s\n", row.name,
                    *std::max_element(row.gigabytesPerSecond.begin(), row.gigabytesPerSecond.end()),
                    Median(row.gigabytesPerSecond));
    const auto median = [&](std::size_t row) { return Median(rows[row].gigabytesPerSecond); };
    std::printf("ratios of medians: encode ours/fastest peer %.2f (kernel %.2f); decode ours/fastest peer %.2f\n",
                median(1) / std::max(median(3), median(4)), median(2) / std::max(median(3), median(4)),
                median(5) / std::max(median(6), median(7)));
}
