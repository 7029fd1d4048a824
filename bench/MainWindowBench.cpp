// SPDX-License-Identifier: MIT
// How the real main window copes with big texts: Process with each method, from pressing the
// button until the lower field shows the result, and loading, typing, moving, selecting, copying
// and pasting in the upper field, for one unbroken line, for 76-column lines and for words; and big
// texts as a user meets them: opening a file of Base64 in mail lines (as dropping it on the window
// does), decoding it and encoding the result again with "1 способ", with the peak memory. Runs
// offscreen unless QT_QPA_PLATFORM says otherwise.
//
//   MainWindowBench [largest size in KiB, 16384 by default] [code page, Windows-1251 by default]
//
// Sizes: 64 KiB, 1 MiB, 16 MiB, 256 MiB and 1 GiB, up to the largest; the field's rows stop at
// 16 MiB, the big texts' rows start there.
//
// In UTF-8 the plain texts are Cyrillic words of two-byte letters; decoded Base64-like text is
// mostly bytes that are not UTF-8, each shown as a stand-in. In a double-byte code page (GBK) they
// are Chinese characters of lead-range bytes alone, without a space or a line break.
#include "app/MainWindow.h"
#include "ui/services/Application.h"

#include "BenchText.h"
#include "codecs/methods/IdCoderBase64.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"
#include "core/text/AnsiCodePage.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / MiB;
}

// The most memory resident since the last resetPeak(), in MiB.
double peakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / KiB;
    return 0;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double elapsedMs(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Runs an action, then the events it posted and the repaint that shows its result; milliseconds.
double timed(QWidget* shown, const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    shown->repaint();
    return elapsedMs(timer);
}

std::string sizeName(std::size_t size) {
    return size >= MiB ? std::to_string(size / MiB) + " MiB" : std::to_string(size / KiB) + " KiB";
}

struct Method {
    std::int32_t code;
    TRadioButton* button;
    TIdEncoder* encoder; // the method's encoder; for decoding, what makes its input
    TIdDecoder* decoder; // null for encoding
};

std::vector<Method> methods(TForm1& form) {
    return {
        {1, form.RadioButton1, form.IdEncoderMIME1, nullptr},
        {2, form.RadioButton2, form.IdEncoderUUE1, nullptr},
        {3, form.RadioButton3, form.IdEncoderXXE1, nullptr},
        {4, form.RadioButton4, form.IdEncoderQuotedPrintable1, nullptr},
        {11, form.RadioButton5, form.IdEncoderMIME1, form.IdDecoderMIME1},
        {12, form.RadioButton6, form.IdEncoderUUE1, form.IdDecoderUUE1},
        {13, form.RadioButton7, form.IdEncoderXXE1, form.IdDecoderXXE1},
        {14, form.RadioButton8, form.IdEncoderQuotedPrintable1, form.IdDecoderQuotedPrintable1},
    };
}

// Process on a Windows-1251 text of `size` bytes (for decoding, on that text encoded by the
// method's own encoder): the whole time from the click until the lower field is painted, and the
// codec's share measured alone.
std::string makeWords(std::size_t size) {
    if (AnsiCodePage::Active().HasLeadBytes())
        return MakeGbkBenchText(size);
    return AnsiCodePage::Active().IsUtf8() ? MakeUtf8BenchText(size) : MakeBenchText(size);
}

void benchProcess(TForm1& form, std::size_t size) {
    const std::string plain = makeWords(size);
    for (const Method& method : methods(form)) {
        QTest::mouseClick(method.button, Qt::LeftButton);
        if (MethodCode != method.code) {
            std::fprintf(stderr, "method %d was not selected\n", method.code);
            std::exit(1);
        }
        const std::string input = method.decoder ? method.encoder->EncodeText(plain) : plain;
        form.FieldONE->SetText(input);
        form.FieldTWO->Clear();
        QCoreApplication::processEvents();
        malloc_trim(0);
        const double rssBefore = residentMiB();
        const double total = timed(form.FieldTWO, [&] { QTest::mouseClick(form.But, Qt::LeftButton); });
        const double rssGrowth = residentMiB() - rssBefore;
        const std::size_t resultSize = form.FieldTWO->Text().size();
        if (resultSize == 0) {
            std::fprintf(stderr, "method %d gave no result\n", method.code);
            std::exit(1);
        }
        QElapsedTimer timer;
        timer.start();
        const std::size_t codecSize =
            method.decoder ? method.decoder->DecodeText(input).size() : method.encoder->EncodeText(input).size();
        const double codec = elapsedMs(timer);
        std::printf("%6d %8s %10.1f %10.1f %10zu %10zu %9.1f\n", method.code, sizeName(size).c_str(), total, codec,
                    input.size(), resultSize, rssGrowth);
        std::fflush(stdout);
        (void)codecSize;
    }
    form.FieldONE->Clear();
    form.FieldTWO->Clear();
}

// The upper field with a text of `size` bytes: loading it as opening a file does, typing at its
// end and its start, moving to the end, scrolling a page, select all, copy, paste over it all;
// memory as RSS growth per byte of text after loading and after the whole sequence.
enum class Shape { UnbrokenLine, Lines76, Words };

void benchField(TForm1& form, std::size_t size, Shape shape) {
    const std::string text =
        shape == Shape::Words ? makeWords(size) : MakeBase64LikeText(size, shape == Shape::Lines76);
    TMemo* field = form.FieldONE;
    field->Clear();
    field->setFocus();
    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    malloc_trim(0);
    const double rssBefore = residentMiB();
    const double load = timed(field, [&] { field->SetText(text); });
    const double perByteLoaded = (residentMiB() - rssBefore) * MiB / static_cast<double>(size);
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    const double typeAtEnd = timed(field, [&] { QTest::keyClick(field, Qt::Key_X); });
    QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const double typeAtStart = timed(field, [&] { QTest::keyClick(field, Qt::Key_X); });
    const double pageDown = timed(field, [&] { QTest::keyClick(field, Qt::Key_PageDown); });
    const double ctrlEnd = timed(field, [&] { QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier); });
    const double selectAll = timed(field, [&] { field->SelectAll(); });
    const double copy = timed(field, [&] { field->CopyToClipboard(); });
    const double paste = timed(field, [&] { field->PasteFromClipboard(); });
    const double perByteAtEnd = (residentMiB() - rssBefore) * MiB / static_cast<double>(size);
    std::printf("%-9s %8s %8.1f %8.1f %8.1f %8.1f %8.1f %9.1f %8.1f %8.1f %7.2f %7.2f\n",
                shape == Shape::Words     ? "words"
                : shape == Shape::Lines76 ? "76 cols"
                                          : "one line",
                sizeName(size).c_str(), load, typeAtEnd, typeAtStart, pageDown, ctrlEnd, selectAll, copy, paste,
                perByteLoaded, perByteAtEnd);
    std::fflush(stdout);
    field->Clear();
    QGuiApplication::clipboard()->clear();
}

// A file of about `size` bytes of Base64 in lines of 76 and CR LF, as mail carries it, opened as
// dropping it on the window does; then Process with "1 способ" decoding it and encoding the result
// again. Each: ms until the lower field is painted, and the peak memory above what the process
// held before, per byte of the larger field.
void benchBigText(TForm1& form, std::size_t size, const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("mail-lines.b64"));
    std::size_t fileSize = 0;
    {
        const std::string encoded =
            TIdEncoderBase64(nullptr, {.lineChars = 76}).EncodeText(makeWords((size + 77) / 78 * 57));
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
        fileSize = encoded.size();
    }
    const auto step = [&](const char* name, const std::function<void()>& action, QWidget* shown) {
        QCoreApplication::processEvents();
        malloc_trim(0);
        const double before = residentMiB();
        resetPeak();
        const double ms = timed(shown, action);
        const double larger = static_cast<double>(std::max(form.FieldONE->Text().size(), form.FieldTWO->Text().size()));
        std::printf("%-8s %8s %10.1f %10.0f %9.2f\n", name, sizeName(fileSize).c_str(), ms,
                    static_cast<double>(fileSize) / MiB / (ms / 1000), (peakResidentMiB() - before) * MiB / larger);
        std::fflush(stdout);
    };
    form.FieldONE->Clear();
    form.FieldTWO->Clear();
    step(
        "open", [&] { form.WMDropFiles({path}); }, form.FieldONE);
    if (form.FieldONE->Text().size() != fileSize) {
        std::fprintf(stderr, "the window opened %zu bytes of %zu\n", form.FieldONE->Text().size(), fileSize);
        std::exit(1);
    }
    QTest::mouseClick(form.RadioButton5, Qt::LeftButton);
    step(
        "decode", [&] { QTest::mouseClick(form.But, Qt::LeftButton); }, form.FieldTWO);
    form.FieldONE->SetText(form.FieldTWO->Text());
    form.FieldTWO->Clear();
    QTest::mouseClick(form.RadioButton1, Qt::LeftButton);
    step(
        "encode", [&] { QTest::mouseClick(form.But, Qt::LeftButton); }, form.FieldTWO);
    form.FieldONE->Clear();
    form.FieldTWO->Clear();
    QFile::remove(path);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2)
        AnsiCodePage::SetActive(AnsiCodePage::Load(argv[2]));
    std::printf("Code page: %s\n", AnsiCodePage::Active().Name().c_str());
    TApplication application;
    application.SetTitle(QStringLiteral("Voduvi"));
    TForm1 form;
    form.Show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    const std::size_t largest = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 16 * KiB) * KiB;
    std::vector<std::size_t> sizes;
    for (const std::size_t size : {64 * KiB, 1 * MiB, 16 * MiB})
        if (size <= largest)
            sizes.push_back(size);
    std::vector<std::size_t> bigSizes;
    for (const std::size_t size : {16 * MiB, 256 * MiB, 1024 * MiB})
        if (size <= largest)
            bigSizes.push_back(size);

    std::printf("Process: ms from the click until the lower field is painted; the codec alone; RSS growth MiB.\n");
    std::printf("%6s %8s %10s %10s %10s %10s %9s\n", "method", "text", "total ms", "codec ms", "in bytes", "out bytes",
                "RSS MiB");
    for (const std::size_t size : sizes)
        benchProcess(form, size);

    std::printf("\nUpper field: ms until painted; memory as RSS growth in bytes per byte of text.\n");
    std::printf("%-9s %8s %8s %8s %8s %8s %8s %9s %8s %8s %7s %7s\n", "text", "size", "load", "type@end", "type@0",
                "PageDown", "Ctrl+End", "selectAll", "copy", "paste", "mem/N", "mem/N*");
    for (const Shape shape : {Shape::UnbrokenLine, Shape::Lines76, Shape::Words})
        for (const std::size_t size : sizes)
            benchField(form, size, shape);
    std::printf("(* after the whole sequence, with the undo step and the clipboard)\n");

    std::printf("\nBig texts: a file of Base64 in mail lines opened, decoded and encoded again with \"1 способ\";\n"
                "ms until painted, MiB/s of the file, peak memory per byte of the larger field.\n");
    std::printf("%-8s %8s %10s %10s %9s\n", "step", "file", "ms", "MiB/s", "peak/N");
    const QTemporaryDir folder;
    for (const std::size_t size : bigSizes)
        benchBigText(form, size, folder);
    return 0;
}
