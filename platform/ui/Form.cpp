// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Application.h"
#include "Events.h"
#include "Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// The client widget sits alone in a margin-free vertical layout, so the window is exactly the
// client area plus any menu bar; every form starts with the Single border style.
TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window), m_client(new QWidget(this)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // SetFixedSize makes the window take the layout's size hint, so SetClientSize (and the menu
    // bar) decide the window's size and the user cannot resize it.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_layout->addWidget(m_client);
    SetBorderStyle(TFormBorderStyle::Single);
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
    // A null menu takes the menu bar out of the layout again.
    m_layout->setMenuBar(menu ? menu->MenuBar() : nullptr);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    // The flags are rebuilt on each call; with CustomizeWindowHint only the hints added below
    // appear, so no style gets a maximize button.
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

// Placement happens once, on the first show, so a later Show keeps wherever the window was moved;
// adjustSize first applies the fixed layout size that centring measures.
void TForm::PlaceOnScreen() {
    if (m_placed)
        return;
    m_placed = true;
    adjustSize();
    if (m_position != TFormPosition::ScreenCenter)
        return;
    const QScreen* screen = QApplication::primaryScreen();
    // alignedRect centres the window in the screen's available area: a 400x300 window on a
    // 1920x1040 area at the origin lands at 760,370.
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
    // A nested loop: ShowModal returns only after Finish quits it, and the result is reset first
    // so an earlier one cannot leak into this run.
    QEventLoop loop;
    m_modalLoop = &loop;
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    Show();
    loop.exec();
    // The loop pointer is cleared before hiding, so from here on Close and Finish take the
    // non-modal path.
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

void TForm::SetModalResult(int result) {
    // The result is stored even when the form is not modal; mrNone never closes, and a refused
    // close query puts mrNone back so the form stays open without a result.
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
    // Closing a modal form that has no result yet reports mrCancel; a result already set is kept.
    if (m_modalLoop && m_modalResult == mrNone)
        m_modalResult = mrCancel;
    Finish();
}

bool TForm::CloseQuery() {
    // With no OnCloseQuery handler, the form may always close.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Finish() {
    // A modal form only ends its loop here; ShowModal does the hiding once exec returns.
    if (m_modalLoop) {
        m_modalLoop->quit();
        return;
    }
    hide();
    if (Application && Application->MainForm() == this)
        QApplication::quit();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window manager's close: ask, and close the way Close() does; Qt must not hide us itself.
    event->ignore();
    // Close runs OnCloseQuery, so it goes through RunGuarded to keep the handler's exceptions out
    // of Qt's event loop.
    RunGuarded([this] { Close(); });
}
