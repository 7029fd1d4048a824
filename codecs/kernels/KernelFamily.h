// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

// The instruction sets fast paths are built for, lowest first. Each set of fast paths (the
// three-to-four engine's, quoted-printable's) has at most one kernel of each family.
//   ssse3   SSSE3
//   avx2    AVX2
//   avx512  AVX-512 F, BW, VL, VBMI and VBMI2, with BMI2 and POPCNT
enum class KernelFamily { Scalar, Ssse3, Avx2, Avx512 };

// "scalar", "ssse3", "avx2" or "avx512": the names VODUVI_KERNEL takes.
std::string_view FamilyName(KernelFamily family);

// Whether this program has the family's kernels built in and the processor (and the OS, for the
// wider registers) can run them; asked of the processor once. Always true for Scalar.
bool CanRun(KernelFamily family);

// The family a value of VODUVI_KERNEL forces; nothing for nullptr or "". Raises Exception for a name
// that is not a family's, and for a family that cannot run here.
std::optional<KernelFamily> KernelFamilyFrom(const char* value);

// The family VODUVI_KERNEL forces on every coder, read once. Each coder then uses its kernel of the
// highest family not above it: a family forced where a coder has no kernel of its own stands for
// "a processor that has these instructions and none above", so quoted-printable runs its scalar
// steps under ssse3.
std::optional<KernelFamily> ForcedKernelFamily();
