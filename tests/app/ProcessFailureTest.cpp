// SPDX-License-Identifier: MIT
// A coder that fails in an unexpected way during Process: the default error report shows it and
// the program goes on, with the lower field and the output-ready flag as a decoding error leaves them.
#include "support/MainWindowFixture.h"

#include "codecs/methods/IdCoderMIME.h"

#include <QTest>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

using namespace std::string_literals;

namespace {

using Failure = std::function<void()>;

// Stands in for the window's MIME encoder: each encoding entry point that the window can reach
// runs the given failure instead of coding. The test creates it with no owner and keeps it in a
// unique_ptr.
class FailingEncoder : public TIdEncoderMIME {
public:
    FailingEncoder(TComponent* owner, Failure fail) : TIdEncoderMIME(owner), m_fail(std::move(fail)) {}
    // The empty return is reached only if the failure returns instead of throwing; every failure
    // in the data rows throws.
    std::string Encode(TStream&, std::int32_t) override {
        m_fail();
        return {};
    }
    // The window's EncodeText writes straight into its result through this one.
    void EncodeTextInto(std::string_view, std::string&) override { m_fail(); }

private:
    // Held by value and run on every call, so one failure can be thrown any number of times.
    Failure m_fail;
};

// Stands in for the window's MIME decoder. Only DecodeToStream is overridden, so decoding fails as
// soon as it writes to its stream.
class FailingDecoder : public TIdDecoderMIME {
public:
    FailingDecoder(TComponent* owner, Failure fail) : TIdDecoderMIME(owner), m_fail(std::move(fail)) {}
    void DecodeToStream(std::string, TStream&) override { m_fail(); }

private:
    Failure m_fail;
};

} // namespace

// Lets std::function<void()> be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Failure)

class ProcessFailureTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        QVERIFY(MainWindowFixture::ShowMainWindow());
    }
    void cleanup() { m_windows.reset(); }

    // Each row gives the direction, what the coder throws, and the text of the error box. The rows
    // cover std::bad_alloc, a std::exception whose what() becomes the text, and an int, which is
    // not an exception class. Every expected text ends with a full stop.
    void unexpectedExceptionsReachTheReport_data() {
        QTest::addColumn<bool>("encoding");
        QTest::addColumn<Failure>("fail");
        QTest::addColumn<QString>("report");
        const Failure outOfMemory = [] { throw std::bad_alloc(); };
        const Failure standard = [] { throw std::runtime_error("disk on fire"); };
        const Failure foreign = [] { throw 42; };
        QTest::newRow("encoder, bad_alloc") << true << outOfMemory << QStringLiteral("std::bad_alloc.");
        QTest::newRow("decoder, bad_alloc") << false << outOfMemory << QStringLiteral("std::bad_alloc.");
        QTest::newRow("encoder, std::exception") << true << standard << QStringLiteral("disk on fire.");
        QTest::newRow("decoder, not an exception class") << false << foreign << QStringLiteral("Unknown exception.");
    }

    void unexpectedExceptionsReachTheReport() {
        QFETCH(bool, encoding);
        QFETCH(Failure, fail);
        QFETCH(QString, report);
        TForm1& f = *Form1;
        TIdEncoderMIME* workingEncoder = f.IdEncoderMIME1;
        TIdDecoderMIME* workingDecoder = f.IdDecoderMIME1;
        // Owns the failing coder until the end of the test. The window's pointers are set back to
        // the working coders before this destroys it at scope end.
        std::unique_ptr<TComponent> failing;
        if (encoding) {
            auto* encoder = new FailingEncoder(nullptr, fail);
            failing.reset(encoder);
            f.IdEncoderMIME1 = encoder;
            // The radio button is clicked after the swap, so Process in this direction reaches the
            // failing coder.
            MainWindowFixture::ClickMethod(f.RadioButton1);
        } else {
            auto* decoder = new FailingDecoder(nullptr, fail);
            failing.reset(decoder);
            f.IdDecoderMIME1 = decoder;
            MainWindowFixture::ClickMethod(f.RadioButton5);
        }
        // Marks the lower field and clears RB, so the checks after the press can tell that the
        // field was left alone and that RB was set.
        f.FieldTWO->SetText("before");
        f.FieldONE->SetText("YWJj");
        f.RB->SetChecked(false);

        // Queues the single error box that is expected: its text, the title "Voduvi", an error
        // icon and an OK button. A pending count of 0 after the click shows that it was shown.
        m_windows->prompts().ExpectMessage({report, QStringLiteral("Voduvi"), MessageIcon::Error, MessageButtons::Ok});
        QTest::mouseClick(f.But, Qt::LeftButton);
        QCOMPARE(m_windows->prompts().Pending(), 0);
        QCOMPARE(f.FieldTWO->Text(), "before"s);
        QVERIFY(f.RB->Checked());

        // The program goes on: with the real coder back, the same press converts.
        f.IdEncoderMIME1 = workingEncoder;
        f.IdDecoderMIME1 = workingDecoder;
        // Same method and same input: "YWJj" encodes to "WVdKag==" and decodes to "abc".
        QTest::mouseClick(f.But, Qt::LeftButton);
        QCOMPARE(f.FieldTWO->Text(), encoding ? "WVdKag=="s : "abc"s);
    }

private:
    std::unique_ptr<MainWindowFixture> m_windows;
};

QTEST_MAIN(ProcessFailureTest)
#include "ProcessFailureTest.moc"
