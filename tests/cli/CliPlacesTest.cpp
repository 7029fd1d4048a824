// SPDX-License-Identifier: MIT
// voduvi-cli names the line and column of a decoder's error, counted over the whole input however
// it is read in pieces, as "voduvi-cli: NAME:LINE:COLUMN: MESSAGE".
#include "CliFixture.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string kInvalid = "Invalid character in DecodeToStream.";
const std::string kUneven = "Uneven size in DecodeToStream.";

// A fault: the text after the valid lines, with "|" for each line break, where its error is (the
// line from the fault's start, and the column) and the message.
struct TFault {
    std::string text;
    std::size_t line, column;
    std::string message;
};

// A method with valid lines to put before a fault, so that it falls in a later piece (a piece is
// 256 KiB).
struct TMethodPlaces {
    std::string method;
    std::vector<std::string> lines;
    std::vector<TFault> faults;
};

std::vector<std::string> LinesOf(const std::string& encoded, std::size_t width) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < encoded.size(); at += width)
        lines.push_back(encoded.substr(at, width));
    return lines;
}

std::vector<std::string> CrLfLines(const std::string& encoded) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < encoded.size();) {
        const std::size_t end = std::min(encoded.find("\r\n", at), encoded.size());
        lines.push_back(encoded.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}

std::vector<TMethodPlaces> MethodPlaces() {
    const std::string plain(230001, 'q'); // about 300 KiB of text, Base64 without a pad
    const std::string longLine(300000, 'Z');
    const std::string base64 = TIdEncoderMIME(nullptr).EncodeText(plain);
    return {
        {"base64",
         LinesOf(base64, 76),
         {
             {"YWJj|YW!j|", 2, 3, kInvalid},
             {"YWJjYWJj|YWJjY|Q|", 2, 5, kUneven},
             // An uneven group over many blank lines is placed at its first character.
             {Cat({"YWJj|Y", std::string(300000, '|'), "Q|"}), 2, 1, kUneven},
             {Cat({"Y", std::string(300000, '|'), " Q  W|"}), 1, 1, kUneven},
             // An invalid character waits for the end, where no uneven size comes first.
             {Cat({"YWJj!!!!|", base64, "|"}), 1, 5, kInvalid},
             {Cat({"YWJj!!!!|", base64, "||YWJj|YQ"}), 5, 1, kUneven},
         }},
        {"uue",
         CrLfLines(TIdEncoderUUE(nullptr).EncodeText(plain)),
         {
             {"begin 644 a|#86)C|#86)c|end|", 3, 5, kInvalid},
             {"a86)C|", 1, 1, kInvalid},
             // After a line too long to be kept whole, and inside one.
             {Cat({"#86)C", longLine, "|#86)c|"}), 2, 5, kInvalid},
             {Cat({"M86)C~", longLine, "|"}), 1, 6, kInvalid},
         }},
        {"xxe",
         CrLfLines(TIdEncoderXXE(nullptr).EncodeText(plain)),
         {
             {"1MK7X|1MK 7|", 2, 4, kInvalid},
             {Cat({"h+0-9||||||1MK7X", longLine, "|!MK7X|"}), 8, 1, kInvalid},
             {Cat({"hMK7!", longLine, "|"}), 1, 5, kInvalid},
         }},
    };
}

std::string WithBreaks(const std::string& text, const std::string& lineBreak) {
    std::string result;
    for (const char c : text)
        result += c == '|' ? lineBreak : std::string(1, c);
    return result;
}

std::string LineAndColumn(std::size_t line, std::size_t column) {
    return std::to_string(line) + ":" + std::to_string(column);
}

class CliPlaces : public Cli {};

// Each fault with LF, CR LF and lone CR line breaks, at the input's start and after 300 KiB of
// valid lines, from a file named as given (relative to the working folder) and from "-".
TEST_F(CliPlaces, AnErrorIsNamedByItsLineAndColumnInTheInput) {
    for (const TMethodPlaces& m : MethodPlaces()) {
        for (const TFault& fault : m.faults) {
            for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
                for (const bool later : {false, true}) {
                    std::string input;
                    if (later)
                        for (const std::string& line : m.lines)
                            input += line + lineBreak;
                    const std::size_t line = (later ? m.lines.size() : 0) + fault.line;
                    input += WithBreaks(fault.text, lineBreak);
                    SCOPED_TRACE(m.method + " \"" + fault.text.substr(0, 20) + "\", break " +
                                 std::to_string(lineBreak.size()) + (later ? ", later" : ", first"));
                    WriteFile("input.txt", input);
                    const std::string place = Cat({":", LineAndColumn(line, fault.column), ": ", fault.message, "\n"});
                    const std::string cli = VODUVI_CLI_PATH;
                    const CliRun fromFile =
                        InvokeShell("cd " + m_dir.string() + " && " + cli + " decode " + m.method + " input.txt");
                    EXPECT_EQ(fromFile.exitCode, 1);
                    EXPECT_TRUE(fromFile.out.empty()) << fromFile.out.size() << " bytes written";
                    EXPECT_EQ(fromFile.err, Cat({"voduvi-cli: input.txt", place}));
                    const CliRun fromStdin = Invoke("decode " + m.method + " -", input);
                    EXPECT_EQ(fromStdin.exitCode, 1);
                    EXPECT_EQ(fromStdin.err, Cat({"voduvi-cli: -", place}));
                }
            }
        }
    }
}

} // namespace
