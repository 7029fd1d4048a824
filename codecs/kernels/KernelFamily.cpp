// SPDX-License-Identifier: MIT
#include "codecs/kernels/KernelFamily.h"

#include "core/Exception.h"
#include "core/text/NameQuoting.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

// The order must follow KernelFamily, since FamilyName and KernelFamilyFrom index this by the
// enum's value.
constexpr std::array<std::string_view, 4> kNames = {"scalar", "ssse3", "avx2", "avx512"};

} // namespace

std::string_view FamilyName(KernelFamily family) {
    return kNames[static_cast<std::size_t>(family)];
}

// Returns nothing for null or "", meaning nothing is forced. A known name that cannot run throws
// rather than falling back to a lower family.
std::optional<KernelFamily> KernelFamilyFrom(const char* value) {
    if (!value || !*value)
        return std::nullopt;
    const std::string_view name(value);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] != name)
            continue;
        const auto family = static_cast<KernelFamily>(i);
        if (!CanRun(family))
            throw Exception("Kernel \"" + std::string(name) +
                            "\" in VODUVI_KERNEL is not supported by this processor or build");
        return family;
    }
    throw Exception("Unknown kernel " + DoubleQuotedName(name) + " in VODUVI_KERNEL (scalar, ssse3, avx2 or avx512)");
}

std::optional<KernelFamily> ForcedKernelFamily() {
    // Read on the first call only, so later changes to VODUVI_KERNEL are not seen. If that call
    // throws, the static stays uninitialized and the next call reads again.
    static const std::optional<KernelFamily> forced = KernelFamilyFrom(std::getenv("VODUVI_KERNEL"));
    return forced;
}
