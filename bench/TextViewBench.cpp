// SPDX-License-Identifier: MIT
// How quickly a 330 x 98 text field takes, shows and edits big texts, and shows them again in
// another code page (KOI8-R; from UTF-8 and GBK, Windows-1251): AnsiTextView in Windows-1251, in
// UTF-8 (Base64-like text, Cyrillic words of two-byte letters, and random bytes, which are mostly
// stand-ins for bytes that are not UTF-8) and in GBK (Chinese text of lead-range bytes alone, and
// random bytes) against a plain word-wrapping
// QPlainTextEdit (the "before" figures). Runs offscreen unless QT_QPA_PLATFORM
// says otherwise.
//
//   TextViewBench            the figures
//   TextViewBench --after    only AnsiTextView's figures
//   TextViewBench --show     a window with two fields, for a look under a real X server
#include "BenchText.h"
#include "ui/textfield/AnsiTextView.h"
#include "ui/textfield/ByteCharMap.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;

enum class Shape { UnbrokenLine, Lines76, Utf8Words, RandomBytes, GbkCjk };

// Bytes 1 to 255 (a NUL would end the text), the same on every run.
std::string makeRandomBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(1 + (state >> 16) % 255);
    }
    return bytes;
}

std::string makeText(std::size_t size, Shape shape) {
    switch (shape) {
    case Shape::Utf8Words:
        return MakeUtf8BenchText(size);
    case Shape::RandomBytes:
        return makeRandomBytes(size);
    case Shape::GbkCjk:
        return MakeGbkBenchText(size);
    default:
        return MakeBase64LikeText(size, shape == Shape::Lines76);
    }
}

const char* shapeName(Shape shape) {
    const char* const names[] = {"one line", "76 cols", "words", "bytes", "CJK"};
    return names[static_cast<int>(shape)];
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / MiB;
}

QFont fieldFont() {
    return QFont("DejaVu Sans", 8);
}

// Runs an action and the repaint that shows its result; milliseconds.
double timed(QWidget* viewport, const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    viewport->repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Figures {
    double setAndShow = 0, typeAtEnd = 0, typeAtStart = 0, ctrlEnd = 0, wordLeft = 0, selectAll = 0, copy = 0,
           paste = 0;
    double codePage = 0;
    double rss = 0;
};

// The two fields under test behind one face.
class Field {
public:
    virtual ~Field() = default;
    virtual QWidget* widget() = 0;
    virtual QWidget* viewport() = 0;
    virtual void setText(const std::string& bytes) = 0;
    virtual void selectAll() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    // The same bytes shown in another code page.
    virtual void showIn(const AnsiCodePage& codePage) = 0;
};

class AnsiField : public Field {
public:
    AnsiField() { m_view.setFont(fieldFont()); }
    explicit AnsiField(const AnsiCodePage& codePage) : m_view(codePage) { m_view.setFont(fieldFont()); }
    QWidget* widget() override { return &m_view; }
    QWidget* viewport() override { return m_view.viewport(); }
    void setText(const std::string& bytes) override { m_view.setText(bytes); }
    void selectAll() override { m_view.selectAll(); }
    void copy() override { m_view.copy(); }
    void paste() override { m_view.paste(); }
    void showIn(const AnsiCodePage& codePage) override { m_view.setCodePage(codePage); }

private:
    AnsiTextView m_view;
};

class PlainField : public Field {
public:
    PlainField() {
        m_edit.setFont(fieldFont());
        m_edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    QWidget* widget() override { return &m_edit; }
    QWidget* viewport() override { return m_edit.viewport(); }
    void setText(const std::string& bytes) override { m_edit.setPlainText(m_chars.toUnicode(bytes)); }
    void selectAll() override { m_edit.selectAll(); }
    void copy() override { m_edit.copy(); }
    void paste() override { m_edit.paste(); }
    // A field of characters must be given its whole text again.
    void showIn(const AnsiCodePage& codePage) override {
        m_chars = ByteCharMap(codePage);
        m_edit.setPlainText(m_chars.toUnicode(m_chars.fromUnicode(m_edit.toPlainText())));
    }

private:
    ByteCharMap m_chars;
    QPlainTextEdit m_edit;
};

Figures measure(Field& field, const std::string& text, const AnsiCodePage& other) {
    Figures figures;
    QWidget* widget = field.widget();
    QWidget* viewport = field.viewport();
    widget->resize(330, 98);
    widget->show();
    widget->setFocus();
    QCoreApplication::processEvents();
    const double before = residentMiB();
    figures.setAndShow = timed(viewport, [&] { field.setText(text); });
    figures.rss = residentMiB() - before;
    QTest::keyClick(widget, Qt::Key_End, Qt::ControlModifier);
    figures.typeAtEnd = timed(viewport, [&] { QTest::keyClick(widget, Qt::Key_X); });
    QTest::keyClick(widget, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    figures.typeAtStart = timed(viewport, [&] { QTest::keyClick(widget, Qt::Key_X); });
    figures.ctrlEnd = timed(viewport, [&] { QTest::keyClick(widget, Qt::Key_End, Qt::ControlModifier); });
    // Back over the last word: in text without spaces (Chinese) that is the whole text.
    figures.wordLeft = timed(viewport, [&] { QTest::keyClick(widget, Qt::Key_Left, Qt::ControlModifier); });
    figures.selectAll = timed(viewport, [&] { field.selectAll(); });
    figures.copy = timed(viewport, [&] { field.copy(); });
    figures.paste = timed(viewport, [&] { field.paste(); });
    figures.codePage = timed(viewport, [&] { field.showIn(other); });
    return figures;
}

void printRow(const char* name, const char* shape, std::size_t size, const Figures& f) {
    const std::string sizeText =
        size >= MiB ? std::to_string(size / MiB) + " MiB" : std::to_string(size / KiB) + " KiB";
    std::printf("%-14s %-9s %7s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %8.1f\n", name, shape,
                sizeText.c_str(), f.setAndShow, f.typeAtEnd, f.typeAtStart, f.ctrlEnd, f.wordLeft, f.selectAll, f.copy,
                f.paste, f.codePage, f.rss);
    std::fflush(stdout);
}

const AnsiCodePage& koi8() {
    static const AnsiCodePage page = AnsiCodePage::Load("KOI8-R");
    return page;
}

const AnsiCodePage& utf8() {
    static const AnsiCodePage page = AnsiCodePage::Load("UTF-8");
    return page;
}

const AnsiCodePage& gbk() {
    static const AnsiCodePage page = AnsiCodePage::Load("GBK");
    return page;
}

template <typename FieldType, typename... CodePage>
void run(const char* name, Shape shape, std::size_t size, const AnsiCodePage& other, const CodePage&... codePage) {
    const std::string text = makeText(size, shape);
    Figures figures;
    {
        FieldType field(codePage...);
        figures = measure(field, text, other);
    }
    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    malloc_trim(0);
    printRow(name, shapeName(shape), size, figures);
}

int showWindow(QApplication& app) {
    QWidget window;
    window.setWindowTitle("Voduvi");
    window.resize(455, 245);
    auto* upper = new AnsiTextView(&window);
    auto* lower = new AnsiTextView(&window);
    for (AnsiTextView* field : {upper, lower})
        field->setFont(fieldFont());
    upper->setGeometry(6, 39, 330, 98);
    lower->setGeometry(6, 141, 330, 98);
    upper->setText("\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! Hello, world.\r\nA second line with a few more words "
                   "that wrap onto the next line of the field.\r\n\xC0\xC1\xC2\xC3 \xE0\xE1\xE2\xE3 \x88 \xB9");
    upper->setSelection(8, 12);
    lower->setText(makeText(4 * KiB, Shape::UnbrokenLine));
    window.show();
    upper->setFocus();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    const std::string option = argc > 1 ? argv[1] : "";
    const bool show = option == "--show";
    if (!show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (show)
        return showWindow(app);

    std::printf("Times in ms (each until the result is painted), memory as the RSS growth in MiB.\n");
    std::printf("%-14s %-9s %7s %9s %9s %9s %9s %9s %9s %9s %9s %9s %8s\n", "field", "text", "size", "set+show",
                "type@end", "type@0", "Ctrl+End", "Ctrl+Left", "selectAll", "copy", "paste", "other CP", "RSS MiB");
    for (const Shape shape : {Shape::UnbrokenLine, Shape::Lines76})
        for (const std::size_t size : {64 * KiB, 1 * MiB, 16 * MiB})
            run<AnsiField>("AnsiTextView", shape, size, koi8());
    for (const Shape shape : {Shape::UnbrokenLine, Shape::Lines76, Shape::Utf8Words, Shape::RandomBytes})
        for (const std::size_t size : {64 * KiB, 1 * MiB, 16 * MiB})
            run<AnsiField>("... in UTF-8", shape, size, ByteCharMap::windows1251(), utf8());
    for (const Shape shape : {Shape::GbkCjk, Shape::RandomBytes})
        for (const std::size_t size : {64 * KiB, 1 * MiB, 16 * MiB})
            run<AnsiField>("... in GBK", shape, size, ByteCharMap::windows1251(), gbk());
    if (option == "--after")
        return 0;
    // The plain text edit wraps a long line in quadratic time: only the sizes it finishes soon.
    for (const std::size_t size : {64 * KiB, 256 * KiB})
        run<PlainField>("QPlainTextEdit", Shape::UnbrokenLine, size, koi8());
    for (const std::size_t size : {64 * KiB, 1 * MiB})
        run<PlainField>("QPlainTextEdit", Shape::Lines76, size, koi8());
    return 0;
}
