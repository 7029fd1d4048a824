// SPDX-License-Identifier: MIT
// voduvi-cli has every method of the method catalogue and no other: its usage names exactly the
// catalogue's methods, and each codes through the built program as the catalogue's coders do.
// (tests/app/MethodCatalogueTest.cpp holds the window's side.)
#include "codecs/catalogue/MethodCatalogue.h"

#include "CliFixture.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace std::string_literals;

// Bytes that tell the Base64 alphabets apart, a blank before a line break, a NUL.
const std::string kSample = "\xFB\xFF"
                            " any bytes = tab\t\r\nend \0 "s;

// The methods of the usage's first line: "(base64|...|header)" after the direction.
std::set<std::string> UsageMethods(const std::string& usage) {
    const std::string line = usage.substr(0, usage.find('\n'));
    const std::size_t start = line.find("(encode|decode) (") + 17, end = line.find(')', start);
    std::set<std::string> methods;
    for (std::size_t from = start; from < end;) {
        const std::size_t bar = std::min(line.find('|', from), end);
        methods.insert(line.substr(from, bar - from));
        from = bar + 1;
    }
    return methods;
}

TEST_F(Cli, TheUsageNamesExactlyTheCataloguesMethods) {
    const CliRun help = Invoke("--help");
    ASSERT_EQ(help.exitCode, 0);
    std::set<std::string> catalogue;
    for (const TCatalogueMethod& method : MethodCatalogue())
        catalogue.insert(std::string(method.name));
    EXPECT_EQ(UsageMethods(help.out), catalogue);
}

TEST_F(Cli, EveryCatalogueMethodCodesAsItsCodersDo) {
    for (const TCatalogueMethod& method : MethodCatalogue()) {
        const std::string name(method.name);
        if (!method.make) {
            // header: its encoded words have coders of their own; a round trip through UTF-8.
            const CliRun encoded = Invoke("encode " + name, "Привет\n", "-u VODUVI_CODEPAGE LC_ALL=C.UTF-8");
            ASSERT_EQ(encoded.exitCode, 0) << name << ": " << encoded.err;
            const CliRun decoded = Invoke("decode " + name, encoded.out, "-u VODUVI_CODEPAGE LC_ALL=C.UTF-8");
            ASSERT_EQ(decoded.exitCode, 0) << name << ": " << decoded.err;
            EXPECT_EQ(decoded.out, "Привет") << name;
            continue;
        }
        const MethodCoders coders = MakeMethodCoders(name);
        const std::string text = coders.encoder->EncodeText(kSample);
        const CliRun encoded = Invoke("encode " + name, kSample);
        ASSERT_EQ(encoded.exitCode, 0) << name << ": " << encoded.err;
        EXPECT_EQ(encoded.out, text) << name;
        const CliRun decoded = Invoke("decode " + name, text);
        ASSERT_EQ(decoded.exitCode, 0) << name << ": " << decoded.err;
        EXPECT_EQ(decoded.out, coders.decoder->DecodeText(text)) << name;
    }
}

} // namespace
