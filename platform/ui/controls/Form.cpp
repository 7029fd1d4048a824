// SPDX-License-Identifier: MIT
#include "ui/controls/Form.h"

#include "ui/controls/Events.h"
#include "ui/controls/Memo.h"
#include "ui/controls/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window), m_client(new QWidget(this)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_layout->addWidget(m_client);
    SetBorderStyle(TFormBorderStyle::Single);
    // Keys and drops go to the focused control first; the form has to see them before it does.
    qApp->installEventFilter(this);
    // Lets the form itself take drops on its areas that no control covers.
    setAcceptDrops(true);
}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
    m_client->setFixedSize(width, height);
}

void TForm::SetCaption(const QString& caption) {
    if (caption != windowTitle())
        setWindowTitle(caption);
}

void TForm::SetMainMenu(TMainMenu* menu) {
    // Kept for shortcut routing, which tries the main menu last.
    m_mainMenu = menu;
    m_layout->setMenuBar(menu ? menu->MenuBar() : nullptr);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    switch (style) {
    case TFormBorderStyle::Single:
        flags |=
            Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case TFormBorderStyle::Dialog:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case TFormBorderStyle::None:
        flags |= Qt::FramelessWindowHint;
        break;
    }
    setWindowFlags(flags);
}

void TForm::PlaceOnScreen() {
    if (m_placed)
        return;
    m_placed = true;
    adjustSize();
    if (m_position != TFormPosition::ScreenCenter)
        return;
    const QScreen* screen = QApplication::primaryScreen();
    if (screen)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void TForm::Show() {
    PlaceOnScreen();
    show();
    raise();
    activateWindow();
}

int TForm::ShowModal() {
    QEventLoop loop;
    m_modalLoop = &loop;
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    Show();
    loop.exec();
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

void TForm::SetModalResult(int result) {
    m_modalResult = result;
    if (!m_modalLoop || result == mrNone)
        return;
    if (CloseQuery())
        Finish();
    else
        m_modalResult = mrNone;
}

void TForm::Close() {
    if (!CloseQuery())
        return;
    if (m_modalLoop && m_modalResult == mrNone)
        m_modalResult = mrCancel;
    Finish();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Finish() {
    if (m_modalLoop) {
        m_modalLoop->quit();
        return;
    }
    hide();
    // Only the form marked as the program's end quits the application; other forms just hide.
    if (m_endsTheProgram)
        QApplication::quit();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window manager's close: ask, and close the way Close() does; Qt must not hide us itself.
    event->ignore();
    RunGuarded([this] { Close(); });
}

namespace {

// The local files a drag carries, or nothing when it carries none.
QStringList DroppedFiles(const QMimeData* data) {
    // Non-local URLs are skipped; a drag with no mime data or no URLs gives an empty list.
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths += url.toLocalFile();
    return paths;
}

} // namespace

// Returning true uses the event up before its receiver sees it. Events in other windows are left
// alone, since each form filters its own.
bool TForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool isKey = type == QEvent::KeyPress;
    const bool isDrag = type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
    if (!(isKey || isDrag) || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != this)
        return false;
    if (isKey)
        return RouteShortCut(receiver, *static_cast<QKeyEvent*>(event));
    // Drags are taken only with OnDropFiles set; otherwise the control under the mouse handles
    // them as usual.
    return OnDropFiles && TakeFileDrop(event);
}

bool TForm::RouteShortCut(QWidget* receiver, const QKeyEvent& event) {
    // Key codes 0 and Key_unknown are not combinations any menu can hold.
    if (event.key() == 0 || event.key() == Qt::Key_unknown)
        return false;
    // The keypad modifier is dropped, so a keypad key matches a menu shortcut written without it.
    const QKeySequence key(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    // The popup menu of the field that holds the receiver (the field or its inner editor).
    for (QWidget* widget = receiver; widget && widget != this; widget = widget->parentWidget()) {
        // The nearest field with a popup menu decides; the break keeps an enclosing field's menu
        // out, while a field without a menu lets the search go on upward.
        const auto* memo = dynamic_cast<const TMemo*>(widget);
        if (memo && memo->PopupMenu()) {
            if (memo->PopupMenu()->DispatchShortCut(key))
                return true;
            break;
        }
    }
    return m_mainMenu && m_mainMenu->DispatchShortCut(key);
}

// Enter and move events are accepted as a copy so the pointer shows that the drop is taken; only
// the Drop event hands the files over. A drag without local files goes on to its receiver.
bool TForm::TakeFileDrop(QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = DroppedFiles(drop->mimeData());
    if (paths.isEmpty())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop)
        DropFiles(paths);
    return true;
}

void TForm::DropFiles(const QStringList& paths) {
    // OnDropFiles is called from the event filter and from program code alike, so it always goes
    // through RunGuarded.
    if (OnDropFiles)
        RunGuarded([&] { OnDropFiles(this, paths); });
}
