// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls/Form.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/Memo.h"
#include "ui/controls/Menus.h"
#include "ui/controls/StdCtrls.h"
#include "ui/controls/Timer.h"
#include "ui/controls/ToolBar.h"
#include "ui/services/FileDialogs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class EIdException;
class TIdEncoder;
class TIdDecoder;
class TIdEncoderMIME;
class TIdDecoderMIME;
class TIdEncoderUUE;
class TIdDecoderUUE;
class TIdEncoderXXE;
class TIdDecoderXXE;
class TIdEncoderQuotedPrintable;
class TIdDecoderQuotedPrintable;
class TSystemMenu;
struct TCatalogueMethod;
struct TWMSysCommand;

// The selected method and direction: 1 to 4 encode, 11 to 14 decode (Base64, UUE, XXE,
// quoted-printable). Written by the radio buttons' handlers, read by ButClick.
extern std::int32_t MethodCode;

// The about message's two lines, joined by CR LF.
QString AboutMessageText();

// The main window. Its controls are public: the secondary windows write into them directly.
class TForm1 : public TForm {
public:
    TForm1();

    // Visible controls; SetTabOrder sets their tab order.
    TToolBar* ToolBar1;
    TToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton5, *ToolButton6, *ToolButton7,
        *ToolButton8, *ToolButton12, *ToolButton13, *ToolButton9, *ToolButton10, *ToolButton11;
    TLabel* Label1;
    TMemo* FieldONE;
    TMemo* FieldTWO;
    TGroupBox* GroupBox3;
    TGroupBox* GroupBox4;
    TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    TRadioButton *RadioButton5, *RadioButton6, *RadioButton7, *RadioButton8;
    TCheckBox* RB;
    TButton* But;

    // The main menu.
    TMainMenu* MainMenu1;
    TMenuItem *N1, *N2, *N27, *N6, *N3, *N4, *N26, *N29, *N5, *N7, *N30, *N8;

    // The fields' popup menus and the work menu.
    TPopupMenu* forRich1;
    TMenuItem *N9, *N10, *N11, *N12, *N13, *N14, *N15, *N16, *N17;
    TPopupMenu* forRich2;
    TMenuItem *undo1, *N18, *N19, *N20, *N21, *N22, *N23, *N24, *N25;
    TPopupMenu* WorkMenu1;
    TMenuItem *Coder, *N28, *DeCoder;

    // The system menu (Alt+Space): the standard commands left for a fixed-size window, and the about
    // entry. Its commands go to WMSysCommand.
    TSystemMenu* SystemMenu = nullptr;

    // Components without a window.
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
    TSaveDialog* SaveDialog2;
    TImageList* ImageList1;
    TImageList* ImageList2;
    TTimer* Timer1;
    TIdEncoderMIME* IdEncoderMIME1;
    TIdDecoderMIME* IdDecoderMIME1;
    TIdEncoderUUE* IdEncoderUUE1;
    TIdDecoderUUE* IdDecoderUUE1;
    TIdEncoderXXE* IdEncoderXXE1;
    TIdDecoderXXE* IdDecoderXXE1;
    TIdEncoderQuotedPrintable* IdEncoderQuotedPrintable1;
    TIdDecoderQuotedPrintable* IdDecoderQuotedPrintable1;

    // The two work modes. The work menu's Coder and DeCoder and the mode chooser's start button put
    // the window into one; every step is done, also when the mode is already active.
    enum class WorkMode { Encryption, Decryption };
    void EnterWorkMode(WorkMode mode);

    // Moves the controls below the toolbar to their designed places for a shown or hidden toolbar,
    // and fits the window's height to them.
    void PlaceControlsForToolBar(bool toolBarShown);

    // Shows the about message and returns when it is closed.
    void ShowAboutDlg();

    // Process, methods and field states (MainWindow.cpp).
    void FormCreate(QObject* sender);
    void ButClick(QObject* sender);
    void RadioButton1Click(QObject* sender);
    void RadioButton2Click(QObject* sender);
    void RadioButton3Click(QObject* sender);
    void RadioButton4Click(QObject* sender);
    void RadioButton5Click(QObject* sender);
    void RadioButton6Click(QObject* sender);
    void RadioButton7Click(QObject* sender);
    void RadioButton8Click(QObject* sender);
    void FieldONEChange(QObject* sender);
    void FieldTWOChange(QObject* sender);
    void MainMenu1Change(QObject* sender, TMenuItem* source, bool rebuild);
    void ToolButton2Click(QObject* sender);
    void ToolButton9Click(QObject* sender);
    void ToolButton11Click(QObject* sender);
    void N5Click(QObject* sender);

    // Files (MainWindowFiles.cpp).
    void N2Click(QObject* sender);
    void N6Click(QObject* sender);
    void ToolButton3Click(QObject* sender);
    void N3Click(QObject* sender);
    void ToolButton4Click(QObject* sender);
    void N26Click(QObject* sender);
    void N8Click(QObject* sender);
    void N30Click(QObject* sender);
    // Files dropped anywhere on the window: the first one is loaded into FieldONE.
    void WMDropFiles(const QStringList& paths);

    // Edit commands and the popup menus' command states (MainWindowCommands.cpp).
    void N9Click(QObject* sender);
    void N11Click(QObject* sender);
    void N12Click(QObject* sender);
    void N13Click(QObject* sender);
    void N14Click(QObject* sender);
    void N16Click(QObject* sender);
    void N17Click(QObject* sender);
    void undo1Click(QObject* sender);
    void N19Click(QObject* sender);
    void N20Click(QObject* sender);
    void N21Click(QObject* sender);
    void N22Click(QObject* sender);
    void N24Click(QObject* sender);
    void N25Click(QObject* sender);
    void forRich1Change(QObject* sender, TMenuItem* source, bool rebuild);
    void forRich2Change(QObject* sender, TMenuItem* source, bool rebuild);

    // Work modes and window extras (MainWindowModes.cpp, MainWindowExtras.cpp).
    void CoderClick(QObject* sender);
    void DeCoderClick(QObject* sender);
    void WMSysCommand(TWMSysCommand& message);
    // Shows the active keyboard layout in the caption: "Voduvi - En" or "Voduvi - Ru".
    void Timer1Timer(QObject* sender);

private:
    // The window description: creates every control and component with its properties.
    void CreateComponents();
    void CreateControls();
    void CreateToolBar();
    void SetTabOrder();
    void CreateMenus();
    void CreateDialogsAndCoders();
    void CreateSystemMenu();
    // Binds every event of the window to its handler.
    void BindHandlers();

    // A radio button's handler: takes the code if checked, unchecks the other group, sets But's caption.
    void SelectMethod(TRadioButton* button, std::int32_t code, const std::array<TRadioButton*, 4>& otherGroup,
                      const QString& butCaption);
    // The window's own coder objects (IdEncoderMIME1 ...) of a method that a radio button selects.
    struct TWindowCoders {
        TIdEncoder* encoder;
        TIdDecoder* decoder;
    };
    TWindowCoders DescribedCoders(const TCatalogueMethod& method) const;
    // Shows what convert gives in the lower field (for a big text, made with the window answering:
    // FillFieldWhileAnswering); a decoding error with a place is reported and the upper field
    // selects the place.
    void ShowResult(const std::function<std::string()>& convert);
    // Reports a decoding error that knows its place in FieldONE's text as any error is reported,
    // then selects that place in FieldONE so that it can be seen and typed over.
    void ReportDecodingError(const EIdException& error);
    // Reads a text file into FieldONE by assignment (equal text runs no handler).
    void LoadIntoFieldONE(const QString& path);
    // Shows dialog and writes field's whole text to the chosen file (a big one with the window
    // answering, RunWhileAnswering: stopped, the file stays as it was).
    void SaveFieldAs(const TMemo* field, TSaveDialog* dialog);
    // The popup items' enabled states for one field.
    void UpdateFieldMenu(const TMemo* field, const std::array<TMenuItem*, 7>& items);
};
