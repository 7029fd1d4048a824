// SPDX-License-Identifier: MIT
// Header blocks of our own, decoded header by header, beside Python's email.header (decode_header
// and make_header) over the same unfolded values. Where the two differ, the case says why ours is
// the one to keep. Skipped where python3 is missing.
#include "codecs/methods/EncodedWords.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kBlocks = {
    "From: =?UTF-8?Q?=D0=98=D0=B2=D0=B0=D0=BD?= <ivan@example.org>\r\n"
    "To: =?koi8-r?B?8MXU0s/X?= <petrov@example.org>, =?windows-1251?Q?=D1=E8=E4=EE=F0=EE=E2?=\r\n"
    " <sidorov@example.org>\r\n"
    "Subject: =?koi8-r?B?8NLJ18XUIMnaIPfP0svV1Nk=?=\r\n"
    "Date: Mon, 14 Dec 2026 10:00:00 +0300\r\n"
    "Message-ID: <abc=?not-a-word@example.org>\r\n",

    "Subject: Re: =?UTF-8?B?0J7RgtGH0ZHRgiDQt9CwINC90L7Rj9Cx0YDRjA==?=\r\n"
    " =?UTF-8?B?INC4INC00LXQutCw0LHRgNGM?=\r\n"
    "From: =?utf-8?b?0IHQ?= =?utf-8?b?u9C60LA=?= <elka@example.org>\r\n"
    "Comments: =?windows-1251?B?x+Tw4OLx8uLz6fLl?= and =?koi8-r?q?=EF=D4=DE=A3=D4?=\r\n"
    "X-Note: =?utf-8?Q?50=25_off?= =?UTF-8?Q?_today?=\r\n",

    "Subject: =?UTF-8*ru?Q?=D0=98=D0=B2=D0=B0=D0=BD?=\r\n"
    "Keywords: Re:=?utf-8?q?=D0=98?=.\r\n"
    "X-Split: =?utf-8?q?=D0?= =?utf8?Q?=81?=\r\n"
    "X-Broken: =?utf-8?X?abc?= =?utf-8?B?0J!=?= =?utf-8?Q?=D?=\r\n"
    "X-Spaced: =?utf-8?Q?a b?=\r\n",
};

// Why Python differs, by the unfolded value.
const std::map<std::string, std::string> kPythonDiffers = {
    // RFC 2231 section 5 puts a language after "*"; Python takes "UTF-8*ru" for a charset it lacks.
    {"=?UTF-8*ru?Q?=D0=98=D0=B2=D0=B0=D0=BD?=", "Иван"},
    // make_header puts a space between a word and the text next to it that was not there; ours keeps
    // the text as it is.
    {"Re:=?utf-8?q?=D0=98?=.", "Re:И."},
    // "utf8" and "utf-8" are one charset; Python joins only words spelled alike, so the halves of
    // "Ё" fail in it.
    {"=?utf-8?q?=D0?= =?utf8?Q?=81?=", "Ё"},
    // Python gives up on the whole value for a B word whose Base64 does not decode; RFC 2047
    // section 6.3 lets a word that cannot be decoded stand as it is, and so do the other two.
    {"=?utf-8?X?abc?= =?utf-8?B?0J!=?= =?utf-8?Q?=D?=", "=?utf-8?X?abc?= =?utf-8?B?0J!=?= =?utf-8?Q?=D?="},
    // A word holds no space (RFC 2047 section 5); Python's pattern reads across it.
    {"=?utf-8?Q?a b?=", "=?utf-8?Q?a b?="},
};

// The header values of a block, each unfolded (a line break before a blank taken out).
std::vector<std::string> UnfoldedValues(const std::string& block) {
    std::vector<std::string> values;
    std::size_t at = 0;
    while (at < block.size()) {
        std::size_t end = block.find("\r\n", at);
        while (end + 2 < block.size() && (block[end + 2] == ' ' || block[end + 2] == '\t'))
            end = block.find("\r\n", end + 2);
        std::string line = block.substr(at, end - at);
        for (std::size_t fold; (fold = line.find("\r\n")) != std::string::npos;)
            line.erase(fold, 2);
        values.push_back(line.substr(line.find(": ") + 2));
        at = end + 2;
    }
    return values;
}

std::vector<std::string> PythonDecodes(const std::vector<std::string>& values, const fs::path& dir) {
    const fs::path in = dir / "values", out = dir / "decoded", script = dir / "decode.py";
    {
        std::ofstream file(in, std::ios::binary);
        for (const std::string& value : values)
            file << value << '\0';
    }
    std::ofstream(script) << "import sys\n"
                             "from email.header import decode_header, make_header\n"
                             "out = []\n"
                             "for v in open(sys.argv[1], 'rb').read().split(b'\\0')[:-1]:\n"
                             "    try:\n"
                             "        out.append(str(make_header(decode_header(v.decode('ascii')))).encode())\n"
                             "    except Exception:\n"
                             "        out.append(b'(error)')\n"
                             "open(sys.argv[2], 'wb').write(b'\\0'.join(out) + b'\\0')\n";
    const std::string command = "python3 " + script.string() + " " + in.string() + " " + out.string();
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream file(out, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> decoded;
    for (std::size_t at = 0, end; (end = all.find('\0', at)) != std::string::npos; at = end + 1)
        decoded.push_back(all.substr(at, end - at));
    return decoded;
}

TEST(EncodedWordsBesidePython, HeaderBlocksDecodeAsPythonsEmailHeaderWhereItIsRight) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is missing";
    const fs::path dir = fs::temp_directory_path() / ("voduvi-headers-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const AnsiCodePage utf8 = AnsiCodePage::Load("UTF-8");
    for (const std::string& block : kBlocks) {
        const std::vector<std::string> values = UnfoldedValues(block);
        const std::vector<std::string> python = PythonDecodes(values, dir);
        ASSERT_EQ(python.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string ours = DecodeEncodedWords(values[i], utf8);
            const auto differs = kPythonDiffers.find(values[i]);
            if (differs != kPythonDiffers.end()) {
                EXPECT_NE(python[i], ours) << values[i] << ": Python agrees now; drop the difference";
                EXPECT_EQ(ours, differs->second) << values[i];
            } else {
                EXPECT_EQ(ours, python[i]) << values[i];
            }
        }
    }
    fs::remove_all(dir);
}

} // namespace
