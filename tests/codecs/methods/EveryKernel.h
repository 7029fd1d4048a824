// SPDX-License-Identifier: MIT
#pragma once

// Runs a suite of worked examples once through the kernels of each family this processor can run,
// so that a kernel that gets an example wrong fails it under the kernel's own name, and not only in
// the kernels' own tests. A suite derives its fixture from ThroughEveryKernel and instantiates it
// with EveryKernelFamily() and KernelFamilyTestName.
#include "codecs/kernels/QuotedPrintableKernels.h"
#include "codecs/kernels/ThreeToFourKernels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class ThroughEveryKernel : public testing::TestWithParam<KernelFamily> {
protected:
    // Both sets of fast paths (the three-to-four engine's and quoted-printable's) through their
    // kernels of the family, or of the highest family below it where a set has none, as
    // VODUVI_KERNEL would choose them.
    void SetUp() override;

private:
    std::optional<ThreeToFourKernels::TKernelOverride> m_threeToFour;
    std::optional<QuotedPrintableKernels::TKernelOverride> m_quotedPrintable;
};

testing::internal::ParamGenerator<KernelFamily> EveryKernelFamily();
std::string KernelFamilyTestName(const testing::TestParamInfo<KernelFamily>& info);
