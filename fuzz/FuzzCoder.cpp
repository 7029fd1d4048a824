// SPDX-License-Identifier: MIT
// libFuzzer target for one coder. Built once per method and direction:
//   VODUVI_FUZZ_METHOD  the method name ("base64", "uue", "xxe", "qp")
//   VODUVI_FUZZ_ENCODE  1: every input must survive encode then decode unchanged;
//                       0: decoding any input either succeeds or raises EIdException placed
//                          within the input; sanitizers catch the rest.
#include "codecs/streaming/Methods.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const MethodCoders& Coders() {
    static const MethodCoders coders = MakeMethodCoders(VODUVI_FUZZ_METHOD);
    return coders;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const MethodCoders& coders = Coders();
#if VODUVI_FUZZ_ENCODE
    const std::string encoded = coders.encoder->EncodeText(input);
    if (coders.decoder->DecodeText(encoded) != input)
        std::abort();
#else
    try {
        coders.decoder->DecodeText(input);
    } catch (const EIdException& e) {
        if (!e.HasPlace() || e.Length() < 1 || e.Offset() + e.Length() > static_cast<std::int64_t>(size))
            std::abort();
    }
#endif
    return 0;
}
