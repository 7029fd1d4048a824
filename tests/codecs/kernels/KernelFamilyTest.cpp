// SPDX-License-Identifier: MIT
// VODUVI_KERNEL's values, and which kernel of a set a forced family picks.
#include "codecs/kernels/KernelFamily.h"
#include "codecs/kernels/KernelChoice.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both a null pointer and an empty string mean no forced family, so an unset variable and an empty
// one behave alike.
TEST(KernelFamily, NoValueForcesNothing) {
    EXPECT_EQ(KernelFamilyFrom(nullptr), std::nullopt);
    EXPECT_EQ(KernelFamilyFrom(""), std::nullopt);
}

TEST(KernelFamily, EachFamilyIsNamedAndUsableOnlyWhereItRuns) {
    for (const KernelFamily family :
         {KernelFamily::Scalar, KernelFamily::Ssse3, KernelFamily::Avx2, KernelFamily::Avx512}) {
        const std::string name(FamilyName(family));
        // Each name from FamilyName must parse back to its own family where it can run, and must
        // throw where it cannot rather than fall back quietly.
        if (CanRun(family)) {
            EXPECT_EQ(KernelFamilyFrom(name.c_str()), family) << name;
            continue;
        }
        try {
            KernelFamilyFrom(name.c_str());
            ADD_FAILURE() << name << " cannot run here and must be refused";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      "Kernel \"" + name + "\" in VODUVI_KERNEL is not supported by this processor or build");
        }
    }
    // Scalar has to run everywhere, so a family is always left to choose.
    EXPECT_TRUE(CanRun(KernelFamily::Scalar));
}

TEST(KernelFamily, AnyOtherNameIsRefused) {
    // Only exact lowercase names are accepted: other case, spaces at either end, partial names,
    // lists and other instruction sets all get one message listing the four accepted names.
    for (const std::string name : {"AVX2", "avx", "sse2", "avx512vbmi2", " avx2", "avx2 ", "scalar,avx2", "neon"}) {
        try {
            KernelFamilyFrom(name.c_str());
            ADD_FAILURE() << "\"" << name << "\" must be refused";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Unknown kernel \"" + name + "\" in VODUVI_KERNEL (scalar, ssse3, avx2 or avx512)");
        }
    }
}

// A kernel for KernelChoice::Preferred made of just a name and a family, with nothing to run.
struct TFakeKernel {
    const char* name;
    KernelFamily family;
};

// A set listed by measured speed, where the AVX2 kernel beat the AVX-512 one.
const TFakeKernel kScalar{"scalar", KernelFamily::Scalar}, kAvx2{"avx2", KernelFamily::Avx2},
    kAvx512{"avx512", KernelFamily::Avx512};
// The order is the ranking, scalar first and fastest last; with nothing forced, the last entry,
// avx2, is expected to win over the higher avx512 family.
const std::vector<const TFakeKernel*> kRanked = {&kScalar, &kAvx512, &kAvx2};

TEST(KernelFamily, TheFastestKernelWinsWhenNothingIsForced) {
    EXPECT_EQ(&KernelChoice::Preferred<TFakeKernel>(kRanked, std::nullopt), &kAvx2);
}

TEST(KernelFamily, AForcedFamilyPicksTheHighestKernelNotAboveIt) {
    const struct {
        KernelFamily forced;
        const TFakeKernel* expected;
    } cases[] = {
        {KernelFamily::Scalar, &kScalar},
        {KernelFamily::Ssse3, &kScalar}, // this set has no SSSE3 kernel
        {KernelFamily::Avx2, &kAvx2},
        {KernelFamily::Avx512, &kAvx512},
    };
    // For example, forcing Ssse3 rules out avx512 and avx2 as above it, which leaves scalar.
    for (const auto& c : cases)
        EXPECT_EQ(&KernelChoice::Preferred<TFakeKernel>(kRanked, c.forced), c.expected) << FamilyName(c.forced);
}

} // namespace
