// SPDX-License-Identifier: MIT
#pragma once

// Fast paths of quoted-printable encoding and decoding, one per instruction set. Like the
// three-to-four engine's kernels, a kernel only does the bulk: the scalar steps in
// IdCoderQuotedPrintable.cpp own the tail and every case a kernel leaves to them.

#include "codecs/kernels/KernelChoice.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace QuotedPrintable {

// A line is closed with a soft line break as soon as it holds more than this many characters. Kept
// here, with the fast paths that close lines too, so that they need nothing of the coders above.
inline constexpr int kMaxOpenLine = 71;

} // namespace QuotedPrintable

namespace QuotedPrintableKernels {

struct TKernel {
    std::string_view name;
    KernelFamily family;

    // Encodes bytes from the front of bytes[0, count), where bytes[count] exists and is the byte
    // that follows in the text, in whole blocks while a block fits. Writes the characters at out and
    // keeps lineLength (the characters on the open line) as the scalar steps do, closing each line
    // that grows past QuotedPrintable::kMaxOpenLine; advances out and returns the bytes consumed.
    // Writes nothing past the characters it produces.
    std::size_t (*encodeRun)(const unsigned char* bytes, std::size_t count, char*& out, int& lineLength);

    // Decodes from the front of working, in whole blocks, plain bytes and every kind of "=" token,
    // as the scalar steps do, and stops where too little of working is left for a whole block;
    // leaves working after what it decoded and returns the end of what it wrote to out.
    // Single-byte code pages only. out lies in the same buffer as working, at or before it: past the
    // decoded bytes a kernel may write junk, but only over characters of working that it has read,
    // never over the part it leaves in working.
    char* (*decodeRun)(std::string_view& working, char* out);
};

// Encodes and decodes nothing: the scalar steps then do all the work.
const TKernel& ScalarKernel();

// The scalar kernel first, then every kernel that this processor can run, slowest to fastest as
// measured (not by how new their instructions are).
std::span<const TKernel* const> SupportedKernels();

// The kernel the coders use: the fastest supported one, or the one of the family VODUVI_KERNEL
// forces (see ForcedKernelFamily; an invalid value raises Exception), chosen once; or the one a
// live TKernelOverride names.
const TKernel& ActiveKernel();

// Routes the coders through one kernel while it lives, for tests and benchmarks. Not for use from
// several threads.
using TKernelOverride = KernelChoice::TOverride<TKernel>;

} // namespace QuotedPrintableKernels
