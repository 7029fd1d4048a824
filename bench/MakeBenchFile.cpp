// SPDX-License-Identifier: MIT
// make_bench_file BYTES: writes BYTES of the benchmarks' text to standard output, for voduvi-cli's
// comparisons with other tools. Past 64 MiB the text repeats, so any size costs little memory.
#include "BenchText.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: make_bench_file BYTES\n", stderr);
        return 2;
    }
    const unsigned long long total = std::strtoull(argv[1], nullptr, 10);
    const std::string block = MakeBenchText(static_cast<std::size_t>(std::min<unsigned long long>(total, 64 << 20)));
    for (unsigned long long written = 0; written < total;) {
        const std::size_t take = static_cast<std::size_t>(std::min<unsigned long long>(total - written, block.size()));
        for (std::size_t done = 0; done < take;) {
            const ssize_t n = ::write(STDOUT_FILENO, block.data() + done, take - done);
            if (n <= 0) {
                std::perror("make_bench_file");
                return 1;
            }
            done += static_cast<std::size_t>(n);
        }
        written += take;
    }
    return 0;
}
