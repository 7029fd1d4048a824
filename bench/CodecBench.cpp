// SPDX-License-Identifier: MIT
// Throughput of the coders' EncodeText and DecodeText on a big mixed Windows-1251 text, one row per
// coder and fast path that this processor can run, with a memcpy of the same size as the yardstick.
// The three-to-four kernels alone, and Base64's coders, also run on a text that stays in the cache
// (rows ending in /256K), where the kernels differ most: the window's texts and voduvi-cli's blocks
// are that small. Figures are bytes of the plain text per second, for both directions.
#include "BenchText.h"
#include "codecs/kernels/QuotedPrintableKernels.h"
#include "codecs/kernels/ThreeToFourKernels.h"
#include "codecs/methods/IdCoderBase64.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

constexpr std::size_t kTextSize = std::size_t{64} << 20;
// Whole groups of three, so that the kernels alone have the whole text to themselves.
constexpr std::size_t kCachedSize = (std::size_t{256} << 10) / 3 * 3;

template <typename Encoder> std::unique_ptr<TIdEncoder> MakeEncoder() {
    return std::make_unique<Encoder>(nullptr);
}
template <typename Decoder> std::unique_ptr<TIdDecoder> MakeDecoder() {
    return std::make_unique<Decoder>(nullptr);
}

std::unique_ptr<TIdEncoder> MakeMailLinesEncoder() {
    return std::make_unique<TIdEncoderBase64>(nullptr, TBase64Form{.lineChars = 76});
}
std::unique_ptr<TIdEncoder> MakeUrlEncoder() {
    return std::make_unique<TIdEncoderBase64>(nullptr, TBase64Form{.alphabet = TBase64Alphabet::Url});
}
std::unique_ptr<TIdDecoder> MakeUrlDecoder() {
    return std::make_unique<TIdDecoderBase64>(nullptr,
                                              TBase64Reading{.alphabet = TBase64Alphabet::Url, .padOptional = true});
}

struct TBenchCoder {
    const char* name;
    std::unique_ptr<TIdEncoder> (*makeEncoder)();
    std::unique_ptr<TIdDecoder> (*makeDecoder)();
};

// The coders on the three-to-four engine; each fast path of the engine gets a row for each.
const TBenchCoder kCoders[] = {
    {"Base64", MakeEncoder<TIdEncoderMIME>, MakeDecoder<TIdDecoderMIME>},
    // Lines of 76 joined by CR LF, as mail and the "MIME (+/), строки по 76" variant write them.
    {"Base64Lines76", MakeMailLinesEncoder, MakeDecoder<TIdDecoderMIME>},
    // The URL-safe alphabet, its padding optional when decoding.
    {"Base64Url", MakeUrlEncoder, MakeUrlDecoder},
    {"UUE", MakeEncoder<TIdEncoderUUE>, MakeDecoder<TIdDecoderUUE>},
    {"XXE", MakeEncoder<TIdEncoderXXE>, MakeDecoder<TIdDecoderXXE>},
};
const TBenchCoder kQuotedPrintable = {"QuotedPrintable", MakeEncoder<TIdEncoderQuotedPrintable>,
                                      MakeDecoder<TIdDecoderQuotedPrintable>};

const std::string& Text() {
    static const std::string text = MakeBenchText(kTextSize);
    return text;
}

void SetBytes(benchmark::State& state, std::size_t size = kTextSize) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

// The first size bytes of the bench text.
std::string_view TextOf(std::size_t size) {
    return std::string_view(Text()).substr(0, size);
}

void Memcpy(benchmark::State& state) {
    std::string copy(kTextSize, '\0'); // touched here, so that no page faults fall into the timing
    for (auto _ : state) {
        std::memcpy(copy.data(), Text().data(), kTextSize);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void EncodeText(benchmark::State& state, const TBenchCoder& coder, const ThreeToFourKernels::TKernel* kernel) {
    std::optional<ThreeToFourKernels::TKernelOverride> route;
    if (kernel)
        route.emplace(*kernel);
    const auto encoder = coder.makeEncoder();
    for (auto _ : state) {
        const std::string encoded = encoder->EncodeText(Text());
        benchmark::DoNotOptimize(encoded.data());
    }
    SetBytes(state);
}

void DecodeText(benchmark::State& state, const TBenchCoder& coder, const ThreeToFourKernels::TKernel* kernel) {
    std::optional<ThreeToFourKernels::TKernelOverride> route;
    if (kernel)
        route.emplace(*kernel);
    const std::string encoded = coder.makeEncoder()->EncodeText(Text());
    const auto decoder = coder.makeDecoder();
    for (auto _ : state) {
        state.PauseTiming(); // DecodeText consumes its text, as voduvi-cli hands it over
        std::string text = encoded;
        state.ResumeTiming();
        const std::string decoded = decoder->DecodeText(std::move(text));
        benchmark::DoNotOptimize(decoded.data());
    }
    SetBytes(state);
}

// Base64 as mail carries it, in lines of 76 characters ended by CR LF: the kernels meet a line break
// in every third block or so.
void DecodeMailText(benchmark::State& state, const ThreeToFourKernels::TKernel* kernel) {
    const ThreeToFourKernels::TKernelOverride route(*kernel);
    const std::string oneLine = TIdEncoderMIME(nullptr).EncodeText(Text());
    std::string encoded;
    encoded.reserve(oneLine.size() / 76 * 78 + 78);
    for (std::size_t at = 0; at < oneLine.size(); at += 76)
        encoded.append(oneLine, at, 76).append("\r\n");
    TIdDecoderMIME decoder(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = encoded;
        state.ResumeTiming();
        const std::string decoded = decoder.DecodeText(std::move(text));
        benchmark::DoNotOptimize(decoded.data());
    }
    SetBytes(state);
}

// The three-to-four kernels alone on the Base64 alphabet, into memory touched beforehand: the rows
// by which codecs/kernels/SelectX86.cpp ranks them, on size bytes of text. The kernels stop at
// nothing in a plain text.
void KernelEncode(benchmark::State& state, const ThreeToFourKernels::TKernel* kernel, std::size_t size) {
    std::string out(TIdEncoder3to4::EncodedLength(size), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(Text().data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel->encode(in, size, out.data(), MimeAlphabet.data()));
        benchmark::ClobberMemory();
    }
    SetBytes(state, size);
}

void KernelDecode(benchmark::State& state, const ThreeToFourKernels::TKernel* kernel, std::size_t size) {
    const std::string encoded = TIdEncoderMIME(nullptr).EncodeText(TextOf(size));
    const auto lookups = ThreeToFourKernels::MakeDecodeLookups(MimeDecodeTable, '=');
    std::string out(size, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel->decode(encoded.data(), encoded.size(),
                                                reinterpret_cast<unsigned char*>(out.data()), lookups, false));
        benchmark::ClobberMemory();
    }
    SetBytes(state, size);
}

// Base64's EncodeText and DecodeText on a text in the cache, to set beside the kernel alone. Each
// call is timed on its own: pausing the timer around DecodeText's copy would cost more than the call.
void CachedEncodeText(benchmark::State& state, const ThreeToFourKernels::TKernel* kernel,
                      std::unique_ptr<TIdEncoder> (*makeEncoder)()) {
    const ThreeToFourKernels::TKernelOverride route(*kernel);
    const std::unique_ptr<TIdEncoder> encoder = makeEncoder();
    std::string held; // the result before, freed only when the new one replaces it, as callers do
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        held = encoder->EncodeText(TextOf(kCachedSize));
        benchmark::DoNotOptimize(held.data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    SetBytes(state, kCachedSize);
}

void CachedDecodeText(benchmark::State& state, const ThreeToFourKernels::TKernel* kernel) {
    const ThreeToFourKernels::TKernelOverride route(*kernel);
    const std::string encoded = TIdEncoderMIME(nullptr).EncodeText(TextOf(kCachedSize));
    TIdDecoderMIME decoder(nullptr);
    std::string held;
    for (auto _ : state) {
        std::string text = encoded; // DecodeText consumes its text, as voduvi-cli hands it over
        const auto start = std::chrono::steady_clock::now();
        held = decoder.DecodeText(std::move(text));
        benchmark::DoNotOptimize(held.data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    SetBytes(state, kCachedSize);
}

void RegisterKernelRows() {
    for (const ThreeToFourKernels::TKernel* kernel : ThreeToFourKernels::SupportedKernels()) {
        if (kernel == &ThreeToFourKernels::ScalarKernel())
            continue; // does no work of its own
        for (const auto& [size, suffix, unit] : {std::tuple{kCachedSize, "/256K", benchmark::kMicrosecond},
                                                 std::tuple{kTextSize, "", benchmark::kMillisecond}}) {
            const std::string name = std::string(kernel->name) + suffix;
            benchmark::RegisterBenchmark(("Kernel/Encode/" + name).c_str(), KernelEncode, kernel, size)->Unit(unit);
            benchmark::RegisterBenchmark(("Kernel/Decode/" + name).c_str(), KernelDecode, kernel, size)->Unit(unit);
        }
    }
}

void RegisterCachedRows() {
    for (const ThreeToFourKernels::TKernel* kernel : ThreeToFourKernels::SupportedKernels()) {
        const std::string name = "Base64/" + std::string(kernel->name) + "/256K";
        benchmark::RegisterBenchmark(("EncodeText/" + name).c_str(), CachedEncodeText, kernel,
                                     MakeEncoder<TIdEncoderMIME>)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("EncodeText/Base64Lines76/" + std::string(kernel->name) + "/256K").c_str(),
                                     CachedEncodeText, kernel, MakeMailLinesEncoder)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("DecodeText/" + name).c_str(), CachedDecodeText, kernel)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

void RegisterRows(const char* operation,
                  void (*run)(benchmark::State&, const TBenchCoder&, const ThreeToFourKernels::TKernel*)) {
    for (const TBenchCoder& coder : kCoders) {
        const std::string name = std::string(operation) + "/" + coder.name;
        for (const ThreeToFourKernels::TKernel* kernel : ThreeToFourKernels::SupportedKernels())
            benchmark::RegisterBenchmark((name + "/" + std::string(kernel->name)).c_str(), run, coder, kernel)
                ->Unit(benchmark::kMillisecond);
    }
}

// Quoted-printable through one of its own fast paths; run is EncodeText or DecodeText.
void QuotedPrintableRow(benchmark::State& state, const QuotedPrintableKernels::TKernel* kernel,
                        void (*run)(benchmark::State&, const TBenchCoder&, const ThreeToFourKernels::TKernel*)) {
    const QuotedPrintableKernels::TKernelOverride route(*kernel);
    run(state, kQuotedPrintable, nullptr);
}

void RegisterQuotedPrintableRows(const char* operation, void (*run)(benchmark::State&, const TBenchCoder&,
                                                                    const ThreeToFourKernels::TKernel*)) {
    for (const QuotedPrintableKernels::TKernel* kernel : QuotedPrintableKernels::SupportedKernels())
        benchmark::RegisterBenchmark((std::string(operation) + "/QuotedPrintable/" + std::string(kernel->name)).c_str(),
                                     QuotedPrintableRow, kernel, run)
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    // Keep freed blocks in the heap instead of returning them to the system: otherwise every
    // iteration pays for faulting in fresh pages for its result, which measures the machine's
    // virtual memory rather than the coders (on some virtual machines more than the coding).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Text(); // built before any timing
    benchmark::RegisterBenchmark("Memcpy", Memcpy)->Unit(benchmark::kMillisecond);
    RegisterKernelRows();
    RegisterCachedRows();
    RegisterRows("EncodeText", EncodeText);
    RegisterQuotedPrintableRows("EncodeText", EncodeText);
    RegisterRows("DecodeText", DecodeText);
    for (const ThreeToFourKernels::TKernel* kernel : ThreeToFourKernels::SupportedKernels())
        benchmark::RegisterBenchmark(("DecodeText/Base64MailLines/" + std::string(kernel->name)).c_str(),
                                     DecodeMailText, kernel)
            ->Unit(benchmark::kMillisecond);
    RegisterQuotedPrintableRows("DecodeText", DecodeText);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
