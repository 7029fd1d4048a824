// SPDX-License-Identifier: MIT
#include "core/text/AnsiCodePage.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the 256 byte values 0x00 to 0xFF in order, so index i of a single-byte conversion of this
// string is the character of byte i.
std::string AllByteValues() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// Every byte must come back unchanged: ToUnicode gives exactly one UTF-16 unit per byte, and
// FromUnicode of that text rebuilds the same 256 bytes, so nothing is lost even for a byte the
// code page leaves undefined.
TEST(AnsiCodePage, Windows1251EveryByteRoundTrips) {
    const AnsiCodePage page = AnsiCodePage::Windows1251();
    const std::u16string text = page.ToUnicode(AllByteValues());
    // ASSERT rather than EXPECT because text[0x98] below would read past the end if the size were
    // wrong.
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(page.FromUnicode(text), AllByteValues());
    EXPECT_EQ(text[0x98], u'\u0098') << "the byte Windows-1251 leaves undefined keeps its own character";
    // A single-byte code page reports no lead bytes.
    EXPECT_FALSE(page.HasLeadBytes());
}

// The built-in Windows1251 table must match, byte for byte, the table Load builds for the name
// "CP1251".
TEST(AnsiCodePage, Windows1251AgreesWithTheSystemsTable) {
    const std::u16string ours = AnsiCodePage::Windows1251().ToUnicode(AllByteValues());
    EXPECT_EQ(ours, AnsiCodePage::Load("CP1251").ToUnicode(AllByteValues()));
    // Each byte of the input stands for the character at the same place in the expected text: 0xCF
    // is П, 0xA8 is Ё, 0xB9 is №, 0x88 is the euro sign.
    EXPECT_EQ(AnsiCodePage::Windows1251().ToUnicode("\xCF\xF0\xE8\xE2\xE5\xF2\xA8\xB8\xB9\x88"), u"ПриветЁё№€");
}

// Pages other than the built-in one come through Load; KOI8-R also round-trips all 256 bytes.
TEST(AnsiCodePage, OtherSingleByteCodePagesComeFromIconv) {
    const AnsiCodePage koi8 = AnsiCodePage::Load("KOI8-R");
    EXPECT_EQ(koi8.ToUnicode("\xF0\xD2\xC9\xD7\xC5\xD4"), u"Привет");
    EXPECT_EQ(koi8.FromUnicode(koi8.ToUnicode(AllByteValues())), AllByteValues());
    const AnsiCodePage latin = AnsiCodePage::Load("CP1252");
    // In CP1252, 0x80 and 0xE9 have assigned characters, while the unassigned 0x81 becomes U+0081,
    // its own value as a character.
    EXPECT_EQ(latin.ToUnicode("\x80\x81\xE9"), u"\u20AC\u0081\u00E9") << "an undefined byte keeps its own value";
}

TEST(AnsiCodePage, CharactersItCannotHoldBecomeQuestionMarks) {
    const AnsiCodePage page = AnsiCodePage::Windows1251();
    // FromUnicode writes one "?" for each character the page cannot hold; here é and U+4E2D are
    // lost and a and b are kept.
    EXPECT_EQ(page.FromUnicode(u"a\u00E9b\u4E2D"), "a?b?");
    // The two UTF-16 units of U+1F600 give a single "?", so replacement counts characters, not
    // code units.
    EXPECT_EQ(page.FromUnicode(u"x\U0001F600y"), "x?y") << "a character outside the basic plane is one \"?\"";
    EXPECT_EQ(page.FromUnicode(u"Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

// For a double-byte page SingleByteTable is null and IsLeadByte tells which bytes start a pair:
// 0x81 and 0xE0 do, while '=' and 0xA1 do not.
TEST(AnsiCodePage, DoubleByteCodePageKnowsItsLeadBytes) {
    const AnsiCodePage page = AnsiCodePage::Load("CP932");
    ASSERT_TRUE(page.HasLeadBytes());
    EXPECT_EQ(page.SingleByteTable(), nullptr);
    EXPECT_TRUE(page.IsLeadByte(0x81));
    EXPECT_TRUE(page.IsLeadByte(0xE0));
    EXPECT_FALSE(page.IsLeadByte('='));
    EXPECT_FALSE(page.IsLeadByte(0xA1)) << "half-width katakana are single bytes";
    // U+30FC (katakana long mark) is 0x81 0x5B; U+FF1D (fullwidth equals) is 0x81 0x81.
    EXPECT_EQ(page.ToUnicode("a\x81\x5B"
                             "b"),
              u"a\u30FCb");
    // FromUnicode writes a character that needs two bytes as its lead and trail pair, and é, which
    // CP932 lacks, as "?".
    EXPECT_EQ(page.FromUnicode(u"a\u30FCb\u00E9"), "a\x81\x5B"
                                                   "b?");
}

// Each pair's character stands for that pair alone: CP932 gives U+FFE2 to three pairs, and U+2252
// to two; only the first of each keeps it.
TEST(AnsiCodePage, DoubleByteCodePageGivesEachCharacterToOnePair) {
    // PairCharacter(lead, trail) gives the character of a two-byte pair or 0 when the pair has
    // none; PairOfCharacter goes the other way and gives lead * 256 + trail, or -1.
    const AnsiCodePage gbk = AnsiCodePage::Load("GBK");
    EXPECT_EQ(gbk.PairCharacter(0xC4, 0xE3), u'你');
    // 0xC4E3 is lead 0xC4 and trail 0xE3 packed as one int, the inverse of the PairCharacter call
    // above.
    EXPECT_EQ(gbk.PairOfCharacter(u'你'), 0xC4E3);
    EXPECT_EQ(gbk.PairCharacter(0x81, 0x7F), 0) << "a trail GBK refuses";
    // In GBK the euro sign is the single byte 0x80, not a pair, so it has no pair to give.
    EXPECT_EQ(gbk.PairOfCharacter(u'€'), -1) << "the character of the single byte 0x80";
    const AnsiCodePage cp932 = AnsiCodePage::Load("CP932");
    EXPECT_EQ(cp932.PairCharacter(0x81, 0xCA), u'\uFFE2');
    // The later pairs that CP932 also maps to U+FFE2 report 0, so PairCharacter and
    // PairOfCharacter stay inverses of each other.
    EXPECT_EQ(cp932.PairCharacter(0xFA, 0x54), 0);
    EXPECT_EQ(cp932.PairCharacter(0xEE, 0xF9), 0);
    EXPECT_EQ(cp932.PairOfCharacter(u'\uFFE2'), 0x81CA);
    EXPECT_EQ(cp932.PairCharacter(0x81, 0xE0), u'\u2252');
    // The second pair for U+2252 likewise reports 0.
    EXPECT_EQ(cp932.PairCharacter(0x87, 0x90), 0);
    EXPECT_EQ(cp932.PairCharacter(0x82, '\n'), 0) << "a line break is never a trail";
    // A single-byte page and UTF-8 have no pairs: the GBK pair 0xC4 0xE3 gives 0 and 你 gives -1 in
    // both.
    for (const AnsiCodePage& page : {AnsiCodePage::Windows1251(), AnsiCodePage::Load("UTF-8")}) {
        EXPECT_EQ(page.PairCharacter(0xC4, 0xE3), 0) << page.Name();
        EXPECT_EQ(page.PairOfCharacter(u'你'), -1) << page.Name();
    }
}

// ByteCharacters is a 256-entry table of each byte's own character, and ByteOfCharacter is its
// inverse; in a double-byte page a lead byte and a byte without a character still get the Latin-1
// character of their value, so each byte has a character of its own.
TEST(AnsiCodePage, EveryByteHasACharacterOfItsOwn) {
    const struct {
        const char* what;
        const char* codePage;
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {"a Cyrillic letter", "CP1251", 0xC0, u'\u0410'},
        {"the byte Windows-1251 leaves undefined", "CP1251", 0x98, u'\u0098'},
        {"a KOI8-R letter", "KOI8-R", 0xF0, u'\u041F'},
        {"ASCII in a double-byte code page", "CP932", 'A', u'A'},
        {"a half-width katakana keeps its character", "CP932", 0xB1, u'\uFF71'},
        {"a lead byte is the Latin-1 character of its value", "CP932", 0x81, u'\u0081'},
        {"so is a byte without a character", "CP932", 0x80, u'\u0080'},
        {"the euro sign of a double-byte code page", "CP936", 0x80, u'\u20AC'},
    };
    for (const auto& c : cases) {
        const AnsiCodePage page = AnsiCodePage::Load(c.codePage);
        // The byte is an unsigned char, so the table is indexed by 0 to 255 even for high bytes.
        EXPECT_EQ(page.ByteCharacters()[c.byte], c.character) << c.what;
        EXPECT_EQ(page.ByteOfCharacter(c.character), c.byte) << c.what;
    }
    // ByteOfCharacter gives -1 for a character that no single byte holds.
    EXPECT_EQ(AnsiCodePage::Windows1251().ByteOfCharacter(u'\u4E2D'), -1);
}

TEST(AnsiCodePage, Utf8ConvertsWholeCharactersAndShowsEachBrokenByteAsAQuestionMark) {
    // The three spellings all load UTF-8, which reports no lead bytes and has no single-byte table
    // because its characters take one to four bytes.
    for (const std::string name : {"UTF-8", "utf8", "utf-8"}) {
        const AnsiCodePage page = AnsiCodePage::Load(name);
        EXPECT_TRUE(page.IsUtf8()) << name;
        EXPECT_FALSE(page.HasLeadBytes()) << name;
        EXPECT_EQ(page.SingleByteTable(), nullptr) << name;
    }
    const AnsiCodePage page = AnsiCodePage::Load("UTF-8");
    // U+1F600 is written as one four-byte UTF-8 sequence, not as its two surrogates encoded
    // separately.
    EXPECT_EQ(page.FromUnicode(u"Привет, €\U0001F600"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
                                                        "\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(page.ToUnicode(page.FromUnicode(u"Привет, €\U0001F600")), u"Привет, €\U0001F600");
    const std::u16string loneSurrogate{u'a', char16_t{0xD800}, u'b'};
    EXPECT_EQ(page.FromUnicode(loneSurrogate), "a?b") << "a lone surrogate is no character";
    // Each of the eight bytes between "a" and "z" becomes its own "?": the lone continuation 0x80,
    // 0xD0 cut off by a byte that cannot continue it, the overlong 0xC0 0xAF, the encoded
    // surrogate ED A0 80, and 0xF5, which starts no sequence.
    EXPECT_EQ(page.ToUnicode("a\x80\xD0\xC0\xAF\xED\xA0\x80\xF5z"), u"a????????z");
    EXPECT_FALSE(AnsiCodePage::Load("KOI8-R").IsUtf8());
    EXPECT_FALSE(AnsiCodePage::Windows1251().IsUtf8());
}

// Active() returns a reference that sees later SetActive calls, so a copy is taken first and
// restored at the end to leave the original page for other tests.
TEST(AnsiCodePage, SetActiveSwitchesTheCodePageOfTheRun) {
    const AnsiCodePage before = AnsiCodePage::Active();
    const AnsiCodePage& active = AnsiCodePage::Active();
    AnsiCodePage::SetActive(AnsiCodePage::Load("KOI8-R"));
    EXPECT_EQ(active.Name(), "KOI8-R") << "the reference follows the change";
    EXPECT_EQ(AnsiCodePage::Active().ByteCharacters()[0xF0], u'\u041F');
    AnsiCodePage::SetActive(before);
    EXPECT_EQ(AnsiCodePage::Active().ByteCharacters(), before.ByteCharacters());
}

// Load throws Exception for a name it does not know.
TEST(AnsiCodePage, UnknownNameRaises) {
    EXPECT_THROW(AnsiCodePage::Load("NO-SUCH-CODEPAGE"), Exception);
}

// Turns the outcome of Load into a string, the Exception's message or "(loaded)", so both outcomes
// can be compared with EXPECT_EQ.
std::string LoadError(const std::string& name) {
    try {
        AnsiCodePage::Load(name);
    } catch (const Exception& e) {
        return e.what();
    }
    return "(loaded)";
}

// iconv itself would take each of these: it drops what is not a letter, a digit or one of a few
// marks (leaving the locale's own character set), and reads "//" as the start of its options.
TEST(AnsiCodePage, OnlyPlainNamesThatIconvKnowsAreCodePages) {
    // Empty and blank names, names with "//" option suffixes, leading or trailing spaces,
    // non-ASCII names and names of punctuation only are all refused, each quoted in double quotes
    // in the message.
    for (const std::string name : {"", " ", "//", "Кодовая", "CP1251//TRANSLIT", "UTF-8//IGNORE", "KOI8-R//", " KOI8-R",
                                   "KOI8-R ", "-", "..", "CP 1251"})
        EXPECT_EQ(LoadError(name), "Unknown code page \"" + name + "\"") << name;
    // A name that could drive a terminal is quoted as a shell reads it back.
    EXPECT_EQ(LoadError("CP1251\n"), "Unknown code page 'CP1251'$'\\n'");
    // Both cases and several spellings of the same page load.
    for (const std::string name : {"CP1251", "cp1251", "WINDOWS-1251", "KOI8-R", "ISO_8859-5", "ISO8859-5"})
        EXPECT_EQ(LoadError(name), "(loaded)") << name;
}

// A code page is one where ASCII is itself, one byte each way, and every other character is one
// byte or a lead and a trail byte, with no state between characters: typed text, Process and
// quoted-printable's soft breaks rely on it. Others that iconv knows are refused as unknown ones.
TEST(AnsiCodePage, OnlyCodePagesOfOneByteAsciiAndOneOrTwoBytesACharacterAreTaken) {
    // Single-byte pages, UTF-8 and two-byte pages such as CP932, GBK, BIG5 and EUC-KR all load.
    for (const std::string name :
         {"CP1251", "CP1252", "KOI8-R", "KOI8-U", "CP866", "CP850", "ISO-8859-5", "ISO-8859-1", "ARMSCII-8", "UTF-8",
          "utf8", "CP932", "GBK", "CP936", "BIG5", "EUC-KR", "CP949", "UHC", "EUC-CN"})
        EXPECT_EQ(LoadError(name), "(loaded)") << name;
    // Each refused name carries the reason it breaks the rule, printed with any failure.
    const struct {
        const char* name;
        const char* why;
    } refused[] = {
        {"UTF-16", "two bytes for ASCII"},
        {"UTF-16LE", "two bytes for ASCII"},
        {"UCS-2", "two bytes for ASCII"},
        {"UTF-32", "four bytes for ASCII"},
        {"UCS-4", "four bytes for ASCII"},
        {"UTF-7", "\"+\" starts a shifted run"},
        {"CP037", "EBCDIC: \"A\" is 0xC1"},
        {"IBM1047", "EBCDIC"},
        {"ISO-2022-JP", "escape sequences shift"},
        {"ISO-2022-KR", "a header before the first character"},
        {"ISO-2022-CN", "SO and SI shift"},
        {"EUC-JP", "three-byte characters after 0x8F"},
        {"GB18030", "four-byte characters"},
        {"EUC-TW", "four-byte characters after 0x8E"},
        {"SHIFT_JIS", "0x5C is the yen sign"},
        {"JOHAB", "0x5C is the won sign"},
        {"VISCII", "letters in place of control bytes"},
        {"CP1258", "a letter is held back for a combining mark"},
        {"BIG5-HKSCS", "a letter is held back for a combining mark"},
    };
    // A refused page gets the same message as a name that is not known at all.
    for (const auto& c : refused)
        EXPECT_EQ(LoadError(c.name), "Unknown code page \"" + std::string(c.name) + "\"") << c.name << ": " << c.why;
}

// A name longer than 40 characters is shown as its first 40 and "..."; a name of exactly 40 is
// shown whole.
TEST(AnsiCodePage, ALongNameIsCutInTheErrorText) {
    EXPECT_EQ(LoadError(std::string(3000, 'X')), "Unknown code page \"" + std::string(40, 'X') + "...\"");
    // The limit counts characters, not bytes: this name keeps its first 40 characters, which are
    // 73 bytes of UTF-8, and the cut falls between two letters.
    const std::string cyrillic = "Кодовая страница, которой нет ни в одной системе";
    EXPECT_EQ(LoadError(cyrillic), "Unknown code page \"Кодовая страница, которой нет ни в одной...\"")
        << "cut between characters, not inside one";
    EXPECT_EQ(LoadError(std::string(40, 'X')), "Unknown code page \"" + std::string(40, 'X') + "\"");
}

} // namespace
