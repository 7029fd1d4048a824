// SPDX-License-Identifier: MIT
#include "EveryKernel.h"

#include <vector>

void ThroughEveryKernel::SetUp() {
    // Each set's kernel is picked from the kernels that set supports, by the test's family
    // parameter.
    m_threeToFour.emplace(KernelChoice::Preferred(ThreeToFourKernels::SupportedKernels(), GetParam()));
    m_quotedPrintable.emplace(KernelChoice::Preferred(QuotedPrintableKernels::SupportedKernels(), GetParam()));
}

testing::internal::ParamGenerator<KernelFamily> EveryKernelFamily() {
    std::vector<KernelFamily> families;
    // Only families CanRun accepts are kept, in this order, so a processor without AVX-512 just
    // has fewer instances.
    for (const KernelFamily family :
         {KernelFamily::Scalar, KernelFamily::Ssse3, KernelFamily::Avx2, KernelFamily::Avx512})
        if (CanRun(family))
            families.push_back(family);
    return testing::ValuesIn(families);
}

std::string KernelFamilyTestName(const testing::TestParamInfo<KernelFamily>& info) {
    return std::string(FamilyName(info.param));
}
