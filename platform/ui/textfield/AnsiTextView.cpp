// SPDX-License-Identifier: MIT
#include "ui/textfield/AnsiTextView.h"

#include "core/BigBuffers.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Space between the frame and the text, as in a plain text edit.
constexpr int horizontalMargin = 4;
// Pixels above the first line. lineRect adds it and visibleLineCount and positionAt subtract it,
// so all three keep to the same value.
constexpr int topMargin = 2;

// Room for typing after a text is set, so that the first keys do not move the whole text.
constexpr std::size_t typingReserve = 64 * 1024;

// Widths are fixed-point numbers in 1/64 pixel, so sums of advances stay whole integers. For
// example, 10.5 px becomes qRound(672.0) = 672.
WrapLayout::Fixed toFixed(qreal pixels) {
    return static_cast<WrapLayout::Fixed>(qRound(pixels * 64));
}
// The inverse of toFixed: 672 gives 10.5. Callers truncate the result with static_cast<int> where
// they need whole pixels.
qreal toPixels(WrapLayout::Fixed fixed) {
    return fixed / 64.0;
}

// Also passed to CursorText, so words of characters past the byte table follow the same rule.
bool isWordCharacter(char32_t codePoint) {
    return QChar::isLetterOrNumber(codePoint) || codePoint == U'_';
}

// Letters, digits and '_' of the code page make the words that Ctrl+arrows and double clicks go by.
WordBytes wordBytesOf(const ByteCharMap& chars) {
    WordBytes words{};
    // In a multi-byte encoding only bytes below 0x80 are characters by themselves. The higher
    // entries stay false, since those bytes are parts of sequences.
    const int bytes = chars.encoding().isMultiByte() ? 0x80 : 256;
    for (int byte = 0; byte < bytes; ++byte)
        words[byte] = isWordCharacter(chars.toChar(static_cast<unsigned char>(byte)));
    return words;
}

// Indexed by a nibble's value, so m_hexGlyphs[n] ends up as the glyph of digit n.
constexpr char hexDigits[] = "0123456789ABCDEF";
// Room around a stand-in's digits: its box and a gap to the next character.
constexpr WrapLayout::Fixed standInPadding = 4 * 64;

} // namespace

// Delegates to the code-page constructor, so both constructors share one set-up.
AnsiTextView::AnsiTextView(QWidget* parent) : AnsiTextView(ByteCharMap::windows1251(), parent) {}

// m_wordBytes is built from m_chars in the initializer list. This relies on m_chars being declared
// before it in the class.
AnsiTextView::AnsiTextView(const AnsiCodePage& codePage, QWidget* parent)
    : QAbstractScrollArea(parent), m_chars(codePage), m_wordBytes(wordBytesOf(m_chars)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The vertical bar never appears or vanishes as lines come and go, so the viewport width, and
    // with it the wrapping, stays put. Every line wraps, so no horizontal bar is needed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setAcceptDrops(true);
    // The bar counts wrapped lines, not pixels: one step is one line, and firstVisibleLine reads
    // the value back as a line number.
    verticalScrollBar()->setSingleStep(1);
    // Any scroll repaints the viewport. Painting reads the first line from the bar, so nothing
    // else has to follow it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    // Fills the glyph tables and metrics, then lays out the still empty text. It comes after the
    // set-up above because relayout reads the viewport width.
    applyFont();
}

bool AnsiTextView::setText(std::string_view bytes) {
    // Setting the same text is a no-op: the caret, selection, undo step and scroll position stay,
    // and nothing is reported.
    if (bytes == m_buffer.text())
        return false;
    // Checked before any copy, so an oversized text leaves the field unchanged.
    if (bytes.size() > WrapLayout::maxTextSize)
        throw std::length_error("Text exceeds memo capacity");
    // Copies with typingReserve spare room. No layout is passed, so takeText wraps the text here,
    // on the window's thread.
    return takeText(bigCopy(bytes, typingReserve), nullptr);
}

bool AnsiTextView::setText(std::string bytes, WrapLayout lines) {
    if (bytes == m_buffer.text())
        return false;
    if (bytes.size() > WrapLayout::maxTextSize)
        throw std::length_error("Text exceeds memo capacity");
    // The prepared layout goes by pointer, so that takeText can choose whether to adopt it.
    return takeText(std::move(bytes), &lines);
}

WrapLayout AnsiTextView::emptyLayout() const {
    return m_layout.withoutLines();
}

bool AnsiTextView::takeText(std::string bytes, WrapLayout* lines) {
    // The old text must be taken for assistive technologies before the buffer is replaced, because
    // afterwards it is gone.
    const QString removed = textForAccessibility(0, m_buffer.size());
    m_buffer.assign(std::move(bytes));
    // Every byte may have changed, so both caches are dropped from position 0.
    m_offsets.forgetFrom(0);
    m_chars.forgetFrom(0);
    m_cursor = TextCursor();
    // Uses the same formula as relayout and resizeEvent, at least 1 pixel. A 300 px viewport gives
    // (300 - 8) * 64 = 18688.
    const WrapLayout::Fixed width = toFixed(std::max(1, viewport()->width() - 2 * horizontalMargin));
    // The prepared lines are adopted only if they were made with the current metrics and for the
    // current width. Otherwise relayout wraps the text again here.
    if (lines && lines->sameShape(m_layout) && width == m_layout.width()) {
        m_layout = std::move(*lines);
        updateScrollBar();
        ensureCaretVisible();
        viewport()->update();
    } else {
        relayout();
    }
    // Both paths end scrolled to the top, where the fresh caret is.
    verticalScrollBar()->setValue(0);
    restartCaretBlink();
    // Reported as the whole old text replaced by the whole new one.
    reportTextChange(0, removed, m_buffer.size());
    reportCaret();
    return true;
}

void AnsiTextView::setCodePage(const AnsiCodePage& codePage) {
    // Built first, so an equal map returns without touching caches, the layout or assistive
    // technologies.
    const ByteCharMap chars(codePage);
    if (chars == m_chars)
        return;
    const QString removed = textForAccessibility(0, m_buffer.size());
    m_chars = chars;
    m_wordBytes = wordBytesOf(m_chars);
    m_characterGlyphs.clear();
    m_offsets.forgetFrom(0);
    // New characters have new glyphs and widths, so the lines wrap anew; in UTF-8 and double-byte
    // code pages the caret and the anchor keep to whole characters.
    applyFont();
    m_cursor.select(cursorText(), m_cursor.anchor(), m_cursor.position());
    // The bytes and the undo step are untouched. Only the characters they read as change, so the
    // whole text is reported as replaced.
    reportTextChange(0, removed, m_buffer.size());
    reportCaret();
}

void AnsiTextView::clear() {
    // Unlike setText, this always reports and relayouts, even when the field is already empty. On
    // an empty text, updateScrollBar's range of 0 pulls the scroll value back to 0.
    const QString removed = textForAccessibility(0, m_buffer.size());
    m_buffer.assign(std::string());
    m_offsets.forgetFrom(0);
    m_chars.forgetFrom(0);
    m_cursor = TextCursor();
    relayout();
    restartCaretBlink();
    reportTextChange(0, removed, 0);
    reportCaret();
}

CursorText AnsiTextView::cursorText() const {
    return {m_buffer.text(), m_layout, m_wordBytes, m_chars.encoding(), isWordCharacter};
}

std::size_t AnsiTextView::characterOffset(std::size_t position) const {
    // In a single-byte code page a byte is a character, so offsets and positions coincide apart
    // from clamping: position 5 in a 3-byte text gives 3.
    if (!m_chars.encoding().isMultiByte())
        return std::min(position, m_buffer.size());
    // Multi-byte encodings go through the m_offsets cache. It is mutable so that these const
    // queries can fill it, and every change of the text must call forgetFrom for the changed
    // range.
    return m_offsets.offsetOf(m_buffer.text(), position, m_chars.encoding());
}

std::size_t AnsiTextView::positionOfOffset(std::size_t offset) const {
    if (!m_chars.encoding().isMultiByte())
        return std::min(offset, m_buffer.size());
    return m_offsets.positionOf(m_buffer.text(), offset, m_chars.encoding());
}

std::size_t AnsiTextView::charactersIn(std::size_t start, std::size_t end) const {
    // start must not pass the text's size, because std::string_view::substr throws
    // std::out_of_range then.
    const std::string_view bytes = std::string_view(m_buffer.text()).substr(start, end - start);
    std::size_t count = 0;
    // Each positionAfter step is one character, so "a" CR LF "b" counts 3.
    for (std::size_t i = 0; i < bytes.size(); i = positionAfter(bytes, i, m_chars.encoding()))
        ++count;
    return count;
}

void AnsiTextView::setSelection(std::size_t anchor, std::size_t position) {
    m_cursor.select(cursorText(), anchor, position);
    showCaret();
    viewport()->update();
}

std::string_view AnsiTextView::selectedBytes() const {
    // A view into the buffer: the next edit may invalidate it.
    return std::string_view(m_buffer.text()).substr(selectionStart(), selectionEnd() - selectionStart());
}

void AnsiTextView::selectAll() {
    m_cursor.selectAll(m_buffer.text());
    // caretMoved scrolls the caret into view and tells assistive technologies. The repaint then
    // shows the new selection.
    caretMoved();
    viewport()->update();
}

std::size_t AnsiTextView::firstVisibleLine() const {
    // The bar's value is the first shown line itself, as one step is one line.
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

// Layout and geometry

void AnsiTextView::applyFont() {
    // QRawFont gives glyph indexes and advances without text shaping, so each byte's width can
    // come from a table.
    m_rawFont = QRawFont::fromFont(font());
    // Each byte value becomes its code-page character in byte order, so index i of the glyph list
    // belongs to byte i.
    QString characters(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        characters[byte] = QChar(m_chars.toChar(static_cast<unsigned char>(byte)));
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(characters);
    const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(glyphs);
    WrapLayout::Metrics metrics;
    // If the font gives fewer than 256 indexes, the bytes past them keep their previous glyph and
    // an advance of 0.
    for (int byte = 0; byte < 256 && byte < glyphs.size(); ++byte) {
        m_glyphs[byte] = glyphs[byte];
        metrics.advance[byte] = toFixed(advances[byte].x());
    }
    const QFontMetrics fontMetrics(font());
    // Tab stops every eight average characters, like a classic edit control.
    metrics.tabStop = toFixed(8 * fontMetrics.averageCharWidth());
    m_characterGlyphs.clear();
    m_standInFont = m_rawFont;
    // The digits use 70% of the field's pixel size, at least 1 pixel: a 16 px font gives 11.2 px
    // digits.
    m_standInFont.setPixelSize(std::max(1.0, m_rawFont.pixelSize() * 0.7));
    const QList<quint32> hex = m_standInFont.glyphIndexesForString(QString::fromLatin1(hexDigits));
    const QList<QPointF> hexAdvances = m_standInFont.advancesForGlyphIndexes(hex);
    m_hexAdvance = 0;
    for (int digit = 0; digit < 16 && digit < hex.size(); ++digit) {
        m_hexGlyphs[digit] = hex[digit];
        m_hexAdvance = std::max(m_hexAdvance, toFixed(hexAdvances[digit].x()));
    }
    // A NUL has no glyph in any code page; it shows as a stand-in, so that it is seen and can be
    // selected like any other byte.
    metrics.advance[0] = standInAdvance();
    // Only multi-byte encodings get a per-character width callback; single-byte text uses the
    // 256-entry table alone. The callback may run on a layout thread, hence advanceFromAnyThread.
    if (m_chars.encoding().isMultiByte()) {
        metrics.encoding = m_chars.encoding();
        metrics.characterAdvance = [this](char32_t codePoint) { return advanceFromAnyThread(codePoint); };
    }
    // Characters that the field's font lacks come from a font of their writing system: the East
    // Asian ones for a double-byte code page, every one for UTF-8.
    m_fallbackFonts.clear();
    // Left empty for a single-byte code page, whose characters all come from the field's font.
    std::vector<QFontDatabase::WritingSystem> systems;
    if (m_chars.encoding().kind() == FieldEncoding::Kind::DoubleByte)
        systems = {QFontDatabase::SimplifiedChinese, QFontDatabase::TraditionalChinese, QFontDatabase::Japanese,
                   QFontDatabase::Korean};
    else if (m_chars.encoding().kind() == FieldEncoding::Kind::Utf8)
        for (int system = QFontDatabase::Latin; system < QFontDatabase::WritingSystemsCount; ++system)
            systems.push_back(static_cast<QFontDatabase::WritingSystem>(system));
    for (const QFontDatabase::WritingSystem system : systems) {
        // Where no installed font has the system, Qt gives a font with no character map that has a
        // box for every character: it would hide the real fonts after it.
        const QRawFont fallback = QRawFont::fromFont(font(), system);
        // The cmap check drops the box-only fonts. Fonts equal to the field's own or already
        // listed are skipped as well, since several writing systems may give the same font.
        if (fallback.isValid() && !fallback.fontTable("cmap").isEmpty() && !(fallback == m_rawFont) &&
            std::find(m_fallbackFonts.begin(), m_fallbackFonts.end(), fallback) == m_fallbackFonts.end())
            m_fallbackFonts.push_back(fallback);
    }
    // The metrics must reach the layout before relayout wraps with them.
    m_layout.setMetrics(metrics);
    // At least 1, so the divisions by m_lineHeight in visibleLineCount, positionAt and paintEvent
    // never divide by zero.
    m_lineHeight = std::max(1, fontMetrics.height());
    m_ascent = fontMetrics.ascent();
    relayout();
}

WrapLayout::Fixed AnsiTextView::advanceFromAnyThread(char32_t codePoint) const {
    if (QThread::currentThread() == thread())
        return glyphOf(codePoint).advance;
    // Fonts belong to the window's thread: lines laid out beside it ask there, while it answers.
    WrapLayout::Fixed advance = 0;
    // Runs the lambda on the field's thread and waits for it, which is why advance can be captured
    // by reference. The window's thread must not be waiting on this caller meanwhile. const_cast
    // gives invokeMethod its non-const context; the lambda only fills the mutable cache.
    QMetaObject::invokeMethod(
        const_cast<AnsiTextView*>(this), [&] { advance = glyphOf(codePoint).advance; }, Qt::BlockingQueuedConnection);
    return advance;
}

WrapLayout::Fixed AnsiTextView::standInAdvance() const {
    return 2 * m_hexAdvance + standInPadding;
}

AnsiTextView::Glyph AnsiTextView::glyphOf(char32_t codePoint) const {
    if (FieldUtf8::isStandIn(codePoint))
        return {0, standInAdvance()};
    // Each code point is asked of the fonts once; the mutable cache lets const painting and layout
    // fill it.
    const auto known = m_characterGlyphs.find(codePoint);
    if (known != m_characterGlyphs.end())
        return known->second;
    // fromUcs4 makes a surrogate pair for a code point past the BMP, so the font gets the whole
    // character.
    const QString character = QString::fromUcs4(&codePoint, 1);
    const auto advanceOf = [](const QRawFont& font, quint32 index) {
        return toFixed(font.advancesForGlyphIndexes({index}).first().x());
    };
    Glyph glyph;
    const QList<quint32> own = m_rawFont.glyphIndexesForString(character);
    // A font that lacks the character gives glyph 0, which leaves glyph.index at 0 and starts the
    // fallback search.
    if (!own.isEmpty())
        glyph = {own.first(), advanceOf(m_rawFont, own.first()), 0};
    // Glyph 0 is the font's box for a character that it lacks; a fallback font may have it.
    for (std::size_t font = 1; glyph.index == 0 && font <= m_fallbackFonts.size(); ++font) {
        // font counts from 1 so that it can be stored as Glyph::font, where 0 means the field's
        // own font. The loop stops at the first fallback with a real glyph.
        const QList<quint32> glyphs = m_fallbackFonts[font - 1].glyphIndexesForString(character);
        if (!glyphs.isEmpty() && glyphs.first() != 0)
            glyph = {glyphs.first(), advanceOf(m_fallbackFonts[font - 1], glyphs.first()), font};
    }
    // Cached even when no font has the character, so the search is not repeated.
    return m_characterGlyphs[codePoint] = glyph;
}

void AnsiTextView::relayout() {
    m_layout.setWidth(toFixed(std::max(1, viewport()->width() - 2 * horizontalMargin)));
    // Wraps the whole text with the current metrics and width. The scroll range then follows the
    // new line count.
    m_layout.layout(m_buffer.text());
    updateScrollBar();
    ensureCaretVisible();
    viewport()->update();
}

int AnsiTextView::visibleLineCount() const {
    // Whole lines only: a 100 px viewport with 16 px lines gives (100 - 2) / 16 = 6, and never
    // less than 1.
    return std::max(1, (viewport()->height() - topMargin) / m_lineHeight);
}

void AnsiTextView::updateScrollBar() {
    const int visible = visibleLineCount();
    const auto lines = static_cast<qint64>(m_layout.lineCount());
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(visible);
    // The range ends where the last line sits at the bottom: 50 lines with 6 shown allow values 0
    // to 44. It is clamped to INT_MAX because QScrollBar counts in int.
    bar->setRange(0, static_cast<int>(std::min<qint64>(std::max<qint64>(0, lines - visible), INT_MAX)));
}

QRect AnsiTextView::lineRect(std::size_t line) const {
    // Signed: lines above the first shown one get negative rows, and so rectangles above the
    // viewport.
    const auto row = static_cast<qint64>(line) - static_cast<qint64>(firstVisibleLine());
    return QRect(0, topMargin + static_cast<int>(row * m_lineHeight), viewport()->width(), m_lineHeight);
}

QRect AnsiTextView::characterRect(std::size_t position) const {
    const std::string& text = m_buffer.text();
    position = std::min(position, text.size());
    const std::size_t line = m_layout.lineOf(position);
    const WrapLayout::Fixed left = m_layout.xOf(text, line, position);
    WrapLayout::Fixed right = left;
    // Only a byte inside the line has a width. At the line's end, right stays at left and the box
    // is 1 pixel wide.
    if (position < m_layout.lineEnd(text, line))
        right = m_layout.stepAt(text, position, left).right;
    const QRect row = lineRect(line);
    const int x = horizontalMargin + static_cast<int>(toPixels(left));
    const int width = std::max(1, static_cast<int>(toPixels(right - left)));
    return QRect(x, row.top(), width, row.height());
}

void AnsiTextView::showPosition(std::size_t position) {
    const auto line = static_cast<qint64>(m_layout.lineOf(std::min(position, m_buffer.size())));
    const qint64 first = verticalScrollBar()->value();
    const int visible = visibleLineCount();
    if (line < first)
        verticalScrollBar()->setValue(static_cast<int>(line));
    else if (line >= first + visible)
        verticalScrollBar()->setValue(static_cast<int>(line - visible + 1));
}

QRect AnsiTextView::caretRect() const {
    // The caret is a 1 pixel bar at the position's x; it may lie outside the viewport when
    // scrolled away.
    const std::size_t line = m_layout.lineOf(m_cursor.position());
    const qreal x = horizontalMargin + toPixels(m_layout.xOf(m_buffer.text(), line, m_cursor.position()));
    const QRect row = lineRect(line);
    return QRect(static_cast<int>(x), row.top(), 1, row.height());
}

std::size_t AnsiTextView::positionAt(const QPoint& point) const {
    // A point above the top margin gives row -1, so it maps to the line before the first shown
    // one. The clamp keeps the line within the layout.
    const qint64 row = (point.y() - topMargin) >= 0 ? (point.y() - topMargin) / m_lineHeight : -1;
    const qint64 last = static_cast<qint64>(m_layout.lineCount()) - 1;
    const auto line =
        static_cast<std::size_t>(std::clamp<qint64>(static_cast<qint64>(firstVisibleLine()) + row, 0, last));
    // x is taken relative to the text's left edge, in fixed units.
    return m_layout.positionAt(m_buffer.text(), line, toFixed(point.x() - horizontalMargin));
}

void AnsiTextView::ensureCaretVisible() {
    showPosition(m_cursor.position());
}

void AnsiTextView::caretMoved() {
    ensureCaretVisible();
    reportCaret();
}

// Painting

namespace {

// The glyphs of one font in one colour, with where each goes.
struct GlyphRun {
    QList<quint32> glyphs;
    QList<QPointF> positions;

    // glyphs and positions are parallel lists, appended together, so entry i of one belongs to
    // entry i of the other, as QGlyphRun needs.
    void add(quint32 glyph, QPointF at) {
        glyphs.append(glyph);
        positions.append(at);
    }
};

// What a line shows in one state, plain or selected: glyphs of the field's font and of each
// fallback font, and the stand-ins' boxes with their hex digits.
struct LineInk {
    GlyphRun glyphs;
    // One run per fallback font, in m_fallbackFonts order; gatherLine sizes it to match.
    std::vector<GlyphRun> fallbackGlyphs;
    GlyphRun hexDigits;
    QList<QRectF> boxes;
};

} // namespace

struct AnsiTextView::LineRuns {
    // Indexed by whether a byte is selected, as a bool converts to 0 or 1.
    LineInk ink[2]; // plain, selected
    // A value of -1 means nothing is selected on the line, and drawLine then fills no highlight.
    qreal selectionLeft = -1, selectionRight = -1;
};

void AnsiTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const std::size_t first = firstVisibleLine();
    // The +2 covers a partly shown bottom line; rows past the viewport are clipped by the painter.
    const std::size_t rows = static_cast<std::size_t>(viewport()->height() / m_lineHeight) + 2;
    const std::size_t last = std::min(m_layout.lineCount(), first + rows);
    // Without a selection, the range [0, 0) holds no byte, so every byte goes to the plain ink.
    const bool showSelection = hasSelection();
    for (std::size_t line = first; line < last; ++line)
        drawLine(painter, lineRect(line),
                 gatherLine(line, showSelection ? selectionStart() : 0, showSelection ? selectionEnd() : 0));

    // npos means no drag is over the field. Otherwise a 1 pixel mark shows where a drop would
    // land.
    if (m_dropPosition != std::string::npos) {
        const std::size_t line = m_layout.lineOf(m_dropPosition);
        const qreal x = horizontalMargin + toPixels(m_layout.xOf(m_buffer.text(), line, m_dropPosition));
        painter.fillRect(QRect(static_cast<int>(x), lineRect(line).top(), 1, m_lineHeight),
                         palette().color(QPalette::Text));
    }
    // Drawn last, over the glyphs, and only while the blink shows it and the field has the focus.
    if (m_caretShown && hasFocus())
        painter.fillRect(caretRect(), palette().color(QPalette::Text));
}

// The frame of a line edit, which the style marks while the field has the focus.
void AnsiTextView::paintFrame() {
    // Paints on the widget itself, outside the viewport, where the frame lies.
    QPainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = rect();
    option.lineWidth = frameWidth();
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (hasFocus())
        option.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, this);
}

AnsiTextView::LineRuns AnsiTextView::gatherLine(std::size_t line, std::size_t selStart, std::size_t selEnd) const {
    const std::string& text = m_buffer.text();
    const std::size_t start = m_layout.lineStart(line);
    // The line's characters are [start, end). Bytes from end up to the next line's start are its
    // line break, if it has one.
    const std::size_t end = m_layout.lineEnd(text, line);
    const QRect row = lineRect(line);
    // Glyphs sit on the baseline, ascent pixels below the row's top.
    const qreal baseline = row.top() + m_ascent;
    const FieldEncoding encoding = m_chars.encoding();
    const bool multiByte = encoding.isMultiByte();

    LineRuns runs;
    for (LineInk& ink : runs.ink)
        ink.fallbackGlyphs.resize(m_fallbackFonts.size());
    // x runs in fixed units from the text's left edge, and each step starts where the last ended,
    // which tab stops depend on.
    WrapLayout::Fixed x = 0;
    // A NUL, and a byte that makes no character, shows as a box with its two hex digits.
    const auto addStandIn = [&](LineInk& ink, unsigned char byte, qreal left) {
        const qreal digitsLeft = left + toPixels(standInPadding) / 2;
        ink.hexDigits.add(m_hexGlyphs[byte >> 4], QPointF(digitsLeft, baseline));
        ink.hexDigits.add(m_hexGlyphs[byte & 0xF], QPointF(digitsLeft + toPixels(m_hexAdvance), baseline));
        ink.boxes.append(QRectF(left + 1, row.top() + 1, toPixels(x) + horizontalMargin - left - 3, row.height() - 3));
    };
    for (std::size_t i = start; i < end;) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const qreal left = horizontalMargin + toPixels(x);
        // A step is one character: its length in bytes and its right edge.
        const WrapLayout::Step step = m_layout.stepAt(text, i, x);
        x = step.right;
        // Selection is judged by the character's first byte.
        const bool selected = i >= selStart && i < selEnd;
        LineInk& ink = runs.ink[selected];
        i += step.length;
        // selectionLeft keeps the first selected character's left edge, while selectionRight moves
        // to each one's right edge.
        if (selected) {
            if (runs.selectionLeft < 0)
                runs.selectionLeft = left;
            runs.selectionRight = horizontalMargin + toPixels(x);
        }
        // A tab takes room in the layout but has nothing to draw.
        if (byte == '\t')
            continue;
        if (byte == 0) {
            addStandIn(ink, byte, left);
            continue;
        }
        // Single-byte code pages, and ASCII in any encoding, use the byte's glyph from the table
        // that applyFont filled.
        if (!multiByte || byte < 0x80) {
            ink.glyphs.add(m_glyphs[byte], QPointF(left, baseline));
            continue;
        }
        // i has already moved past the character, so it starts at i - step.length.
        const char32_t codePoint = characterAt(text, i - step.length, encoding).codePoint;
        if (FieldUtf8::isStandIn(codePoint)) {
            addStandIn(ink, byte, left);
            continue;
        }
        const Glyph glyph = glyphOf(codePoint);
        (glyph.font > 0 ? ink.fallbackGlyphs[glyph.font - 1] : ink.glyphs).add(glyph.index, QPointF(left, baseline));
    }
    // A selected line break shows as a narrow block after the line, as in other text fields.
    const std::size_t next = line + 1 < m_layout.lineCount() ? m_layout.lineStart(line + 1) : text.size();
    // Only a real line break qualifies (end < next); a wrap has none. It shows when its first byte
    // is selected, a third of the line height wide: 6 px for 18 px lines.
    if (end < next && end >= selStart && end < selEnd) {
        if (runs.selectionLeft < 0)
            runs.selectionLeft = horizontalMargin + toPixels(x);
        runs.selectionRight = horizontalMargin + toPixels(x) + m_lineHeight / 3.0;
    }
    return runs;
}

void AnsiTextView::drawLine(QPainter& painter, const QRect& row, const LineRuns& runs) const {
    const QPalette::ColorGroup group =
        !isEnabled() ? QPalette::Disabled : (hasFocus() ? QPalette::Active : QPalette::Inactive);
    if (runs.selectionLeft >= 0)
        painter.fillRect(QRectF(runs.selectionLeft, row.top(), runs.selectionRight - runs.selectionLeft, row.height()),
                         palette().color(group, QPalette::Highlight));
    // Positions are absolute, hence the origin (0, 0); each run is a single draw call.
    const auto drawRun = [&](const QRawFont& font, const GlyphRun& glyphs, QPalette::ColorRole role) {
        if (glyphs.glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs.glyphs);
        run.setPositions(glyphs.positions);
        painter.setPen(palette().color(group, role));
        painter.drawGlyphRun(QPointF(0, 0), run);
    };
    const auto drawBoxes = [&](const QList<QRectF>& boxes, QPalette::ColorRole role) {
        if (boxes.isEmpty())
            return;
        painter.setPen(palette().color(group, role));
        painter.setBrush(Qt::NoBrush);
        painter.drawRects(boxes.constData(), static_cast<int>(boxes.size()));
    };
    constexpr QPalette::ColorRole kRoles[2] = {QPalette::Text, QPalette::HighlightedText};
    for (int state = 0; state < 2; ++state)
        drawRun(m_rawFont, runs.ink[state].glyphs, kRoles[state]);
    for (std::size_t font = 0; font < m_fallbackFonts.size(); ++font)
        for (int state = 0; state < 2; ++state)
            drawRun(m_fallbackFonts[font], runs.ink[state].fallbackGlyphs[font], kRoles[state]);
    for (int state = 0; state < 2; ++state)
        drawBoxes(runs.ink[state].boxes, kRoles[state]);
    for (int state = 0; state < 2; ++state)
        drawRun(m_standInFont, runs.ink[state].hexDigits, kRoles[state]);
}

// Events

void AnsiTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const WrapLayout::Fixed width = toFixed(std::max(1, viewport()->width() - 2 * horizontalMargin));
    // A change of height alone needs only a new scroll range; any change of width rewraps
    // everything.
    if (width != m_layout.width())
        relayout();
    else
        updateScrollBar();
}

void AnsiTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes every width, so glyphs, metrics and lines are all rebuilt.
    if (event->type() == QEvent::FontChange)
        applyFont();
    else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        viewport()->update();
}

void AnsiTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret shows at once, and update() repaints the frame so that the style can mark the
    // focus.
    restartCaretBlink();
    update();
}

void AnsiTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_blinkTimer.stop();
    m_caretShown = false;
    update();             // the frame
    viewport()->update(); // the caret is painted on the viewport, not on the frame
}

void AnsiTextView::restartCaretBlink() {
    m_caretShown = true;
    // Each phase is half the flash time: 1000 ms gives a toggle every 500 ms. A flash time of 0 or
    // less stops the blink and leaves the caret shown.
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        m_blinkTimer.start(period, this);
    else
        m_blinkTimer.stop();
    viewport()->update();
}

void AnsiTextView::timerEvent(QTimerEvent* event) {
    // Both timers belong to this object and are told apart by id; any other id goes to the base
    // class.
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretShown = !m_caretShown;
        // Each toggle repaints only the caret's rectangle.
        viewport()->update(caretRect());
    } else if (event->timerId() == m_dragScrollTimer.timerId()) {
        autoScrollDrag();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}
