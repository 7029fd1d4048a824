// SPDX-License-Identifier: MIT
// The window and voduvi-cli reach the same methods: every code of the eight radio buttons is a
// method of the catalogue, in its direction, that voduvi-cli has under its name, and the other way
// round; Process gives what the catalogue's coders give; each Base64 variant of the settings
// dialog is a voduvi-cli method with its options, and the mail headers the window opens are
// voduvi-cli's header method. (tests/cli/CliCatalogueTest.cpp holds voduvi-cli's side.)
#include "support/MainWindowFixture.h"

#include "codecs/catalogue/MethodCatalogue.h"
#include "codecs/methods/Base64Variants.h"
#include "codecs/methods/EncodedWords.h"
#include "core/text/AnsiCodePage.h"

#include <QTest>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

using namespace std::string_literals;

namespace {

// Bytes whose Base64 tells the alphabets apart ("+/" or "-_"), needs padding, and runs past a line
// of 76 characters; with a NUL, Cyrillic in Windows-1251 and the characters quoted-printable escapes.
std::string Sample() {
    std::string text = "\xFB\xFF\xCF\xF0\xE8\xE2\xE5\xF2 = tab\t\r\n"s + '\0';
    while (text.size() < 100)
        text += text;
    return text + "!";
}

// What each Base64 variant of the window is in voduvi-cli: its method and options.
struct CliForm {
    std::string_view method;
    TBase64Choices choices;
};

const std::map<std::string_view, CliForm> kCliFormOfVariant = {
    {"mime", {"base64", {}}},          {"mime76", {"base64", {.wrap = 76}}},
    {"pem", {"base64", {.wrap = 64}}}, {"url", {"base64url", {.padding = false}}},
    {"url-padded", {"base64url", {}}},
};

} // namespace

class MethodCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        QVERIFY(MainWindowFixture::ShowMainWindow());
    }
    void cleanup() { m_windows.reset(); }

    // Every radio button selects a catalogue method in its group's direction, with coders for
    // voduvi-cli, and Process gives what the method's coders give; every code that the catalogue
    // names for the window is on a radio button.
    void theRadioButtonsAreTheCataloguesWindowMethods() {
        std::set<std::int32_t> onButtons;
        for (const char* group : {"GroupBox3", "GroupBox4"}) {
            const bool encode = group == std::string_view("GroupBox3");
            for (TRadioButton* button : Form1->findChild<TGroupBox*>(group)->findChildren<TRadioButton*>()) {
                MainWindowFixture::ClickMethod(button);
                const QByteArray name = button->objectName().toUtf8();
                const TCatalogueMethod* method = FindWindowMethod(MethodCode);
                QVERIFY2(method, name.constData());
                QCOMPARE(encode ? method->encodeCode : method->decodeCode, MethodCode);
                QVERIFY2(method->make, name.constData());
                onButtons.insert(MethodCode);
                const MethodCoders coders = MakeMethodCoders(method->name);
                const std::string input = encode ? Sample() : coders.encoder->EncodeText(Sample());
                QCOMPARE(Process(input),
                         encode ? coders.encoder->EncodeText(input) : coders.decoder->DecodeText(input));
            }
        }
        QCOMPARE(onButtons.size(), std::size_t{8});
        for (const TCatalogueMethod& method : MethodCatalogue())
            for (const std::int32_t code : {method.encodeCode, method.decodeCode})
                QVERIFY2(code == 0 || onButtons.contains(code), std::string(method.name).c_str());
    }

    // Each variant of the settings dialog's "Base64:" row codes as a voduvi-cli method with its
    // options does, in both directions.
    void everyBase64VariantIsAVoduviCliMethod() {
        const int base64Code = FindMethod("base64")->encodeCode;
        const int base64DecodeCode = FindMethod("base64")->decodeCode;
        for (const TBase64VariantInfo& variant : Base64Variants()) {
            const auto form = kCliFormOfVariant.find(variant.name);
            QVERIFY2(form != kCliFormOfVariant.end(), std::string(variant.name).c_str());
            setting->Base64Box->SetItemIndex(static_cast<int>(&variant - Base64Variants().data()));
            QCOMPARE(setting->ChosenBase64(), variant.variant);
            const MethodCoders coders = MakeMethodCoders(form->second.method, form->second.choices);
            const std::string encoded = coders.encoder->EncodeText(Sample());
            MethodCode = base64Code;
            QCOMPARE(Process(Sample()), encoded);
            MethodCode = base64DecodeCode;
            QCOMPARE(Process(encoded), coders.decoder->DecodeText(encoded));
        }
    }

    // The window's decoding opens mail headers with the methods that the catalogue says read
    // encoded words; voduvi-cli has them as its header method.
    void theMailHeadersTheWindowOpensAreVoduviCliHeader() {
        const TCatalogueMethod* header = FindMethod("header");
        QVERIFY(header);
        QVERIFY(!header->make); // no piece coders: its words have coders of their own
        setting->Headerset->SetChecked(true);
        const std::string words = "Subject: =?koi8-r?B?8NLJ18XU?= =?UTF-8?Q?=D0=98?=";
        const std::string opened = DecodeEncodedWords(words, AnsiCodePage::Active());
        QCOMPARE(opened, "Subject: \xCF\xF0\xE8\xE2\xE5\xF2\xC8"s);
        for (const TCatalogueMethod& method : MethodCatalogue()) {
            if (method.readsEncodedWords) {
                MethodCode = method.decodeCode;
                QCOMPARE(Process(words), opened);
            }
        }
    }

private:
    // Presses Process on input and returns the lower field's text.
    static std::string Process(const std::string& input) {
        Form1->FieldONE->SetText(input);
        Form1->FieldTWO->Clear();
        QTest::mouseClick(Form1->But, Qt::LeftButton);
        return Form1->FieldTWO->Text();
    }

    std::unique_ptr<MainWindowFixture> m_windows;
};

QTEST_MAIN(MethodCatalogueTest)
#include "MethodCatalogueTest.moc"
