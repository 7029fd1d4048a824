// SPDX-License-Identifier: MIT
#pragma once

#include "core/Component.h"

#include <QWidget>

#include <QStringList>

#include <functional>

class QEventLoop;
class QKeyEvent;
class QVBoxLayout;
class TMainMenu;

// Results of ShowModal; setting ModalResult to anything but mrNone ends a modal form.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

enum class TFormPosition { Designed, ScreenCenter };

// Single: a fixed-size window with system menu, minimize and close buttons. Dialog: fixed size,
// close button only. None: no frame at all (the form draws its own caption strip).
enum class TFormBorderStyle { Single, Dialog, None };

// Decides whether the form may close; set canClose to false to refuse.
using TCloseQueryEvent = std::function<void(QObject* sender, bool& canClose)>;

// Files dropped on the form: their local paths, in the order of the drop.
using TDropFilesEvent = std::function<void(QObject* sender, const QStringList& paths)>;

// A top-level window: caption, a fixed client area (below the main menu, if any) on which the
// controls sit at pixel positions, shown normally or modally with a nested event loop.
//
// Key combinations pressed anywhere in the form go first to the popup menu of the control that
// gets them (or of the field it belongs to), then to the main menu; a menu that holds the
// combination as an item's shortcut uses it up (TMenu::DispatchShortCut), so the control never
// sees it. With OnDropFiles set, files dropped anywhere on the form, its controls included, go
// there instead of to the control under the mouse.
class TForm : public QWidget {
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The controls' parent: the client area below the menu bar.
    QWidget* Client() const { return m_client; }
    void SetClientSize(int width, int height);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption);

    void SetMainMenu(TMainMenu* menu);
    void SetPosition(TFormPosition position) { m_position = position; }
    void SetBorderStyle(TFormBorderStyle style);

    // Owner of the form's non-visual components that are not Qt objects (the coders).
    TComponent* ComponentOwner() { return &m_components; }

    void Show();
    // Shows the form modal to the whole application and returns its ModalResult once it closes.
    int ShowModal();
    bool IsModal() const { return m_modalLoop != nullptr; }
    int ModalResult() const { return m_modalResult; }
    // While modal, a result other than mrNone closes the form if its close query allows it.
    void SetModalResult(int result);
    // Asks the close query first; closing the main form ends the program.
    void Close();

    // Hands paths to OnDropFiles (when set) as a drop of those files does, so a file named on the
    // command line opens the same way; what it throws goes to the default error report.
    void DropFiles(const QStringList& paths);

    // The main form: closing it ends the program (the application object says so of its first form).
    void SetEndsTheProgram() { m_endsTheProgram = true; }

    TCloseQueryEvent OnCloseQuery;
    TDropFilesEvent OnDropFiles;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CloseQuery();
    void PlaceOnScreen();
    void Finish();
    bool RouteShortCut(QWidget* receiver, const QKeyEvent& event);
    bool TakeFileDrop(QEvent* event);

    QWidget* m_client;
    QVBoxLayout* m_layout;
    TMainMenu* m_mainMenu = nullptr;
    TComponent m_components{nullptr};
    TFormPosition m_position = TFormPosition::Designed;
    QEventLoop* m_modalLoop = nullptr;
    int m_modalResult = mrNone;
    bool m_placed = false;
    bool m_endsTheProgram = false;
};
