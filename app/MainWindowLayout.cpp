// SPDX-License-Identifier: MIT
// The main window's description: every control and component with its properties as created, and
// where the controls move when the toolbar is hidden or shown again.
#include "app/MainWindow.h"

#include "app/ModeTexts.h"
#include "ui/services/Accessibility.h"
#include "ui/services/Fonts.h"

#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <QRect>
#include <QSize>

#include <utility>

namespace {

// The designed places of the window's own controls, with the toolbar shown. Without it, the
// controls below it and the client area's bottom move up by its height.
constexpr QSize kClientSize(455, 245);
// The toolbar's height of 25 is the shift that PlaceControlsForToolBar applies. With the toolbar
// hidden, Label1 moves from top 25 to 0, FieldONE from 39 to 14, and the client height drops from
// 245 to 220.
constexpr QRect kToolBar1Place(0, 0, 455, 25);
// The width is 0 because Label1 is set to size itself to its caption in CreateControls, so only
// the left, top and height of this place matter.
constexpr QRect kLabel1Place(8, 25, 0, 13);
// Both fields are 330 by 98 and share left 6. FieldTWO starts at 141, which is 39 + 98 + 4, so a
// 4-pixel gap separates them.
constexpr QRect kFieldONEPlace(6, 39, 330, 98);
constexpr QRect kFieldTWOPlace(6, 141, 330, 98);
// The group boxes and the button form a column right of the fields: the fields end at 6 + 330 =
// 336, and the column starts at 343. GroupBox4 starts at 121, one pixel below GroupBox3's bottom
// of 33 + 87 = 120.
constexpr QRect kGroupBox3Place(343, 33, 106, 87);
constexpr QRect kGroupBox4Place(343, 121, 106, 87);
constexpr QRect kRBPlace(16, 112, 41, 17);
// The button's bottom is 215 + 23 = 238, which stays inside the designed client height of 245.
constexpr QRect kButPlace(343, 215, 106, 23);

// This bold font is used for Label1, both group box captions and the Process button.
QFont BoldFont() {
    return StandInFont(QStringLiteral("MS Sans Serif"), 8, true);
}

// Coordinates are relative to the group box, not the client area. Callers space the rows 16 pixels
// apart, from top 16 to 64, and each button is 17 high.
TRadioButton* AddRadioButton(TGroupBox* box, const QString& name, const QString& caption, int top, int width) {
    auto* button = new TRadioButton(box, name);
    button->SetCaption(caption);
    button->setGeometry(8, top, width, 17);
    // The group box's caption is bold; its buttons keep the window's font.
    button->setFont(StandInFont(QStringLiteral("MS Sans Serif"), 8));
    return button;
}

// Both fields get the same Tahoma font rather than the window's font. The caller's place is used
// as given, so all sizing lives in the constants above.
TMemo* AddField(QWidget* parent, const QString& name, const QRect& place) {
    auto* field = new TMemo(parent, name);
    field->setGeometry(place);
    field->setFont(StandInFont(QStringLiteral("Tahoma"), 8));
    return field;
}

} // namespace

// Builds the whole window in one pass. The two image lists are filled first because the menu and
// the toolbar refer to them by index.
void TForm1::CreateComponents() {
    setObjectName(QStringLiteral("Form1"));
    SetClientSize(kClientSize.width(), kClientSize.height());
    SetBorderStyle(TFormBorderStyle::Single);
    SetPosition(TFormPosition::ScreenCenter);
    setFont(StandInFont(QStringLiteral("MS Sans Serif"), 8));
    ImageList1 = new TImageList(this, QStringLiteral("ImageList1"));
    // The order of this list fixes the image indices used below: 0 is open, 1 is save-source, 2 is
    // save-encoded, and so on up to 8 for settings. For example, N26 uses index 8 and ToolButton12
    // uses index 7. Inserting an entry shifts every later index.
    for (const char* image : {"open", "save-source", "save-encoded", "field-upper", "field-lower", "about", "exit",
                              "work-mode", "settings"})
        ImageList1->Add(QStringLiteral(":/images/%1.png").arg(QLatin1String(image)));
    // This list holds only the disabled images for indices 0 to 2. ToolButton3 and ToolButton4,
    // which start disabled, use indices 1 and 2.
    ImageList2 = new TImageList(this, QStringLiteral("ImageList2"));
    for (const char* image : {"open-disabled", "save-source-disabled", "save-encoded-disabled"})
        ImageList2->Add(QStringLiteral(":/images/%1.png").arg(QLatin1String(image)));
    // The order of these calls matters. CreateMenus must run before CreateControls and
    // CreateToolBar, because the fields and the drop-down buttons attach forRich1, forRich2 and
    // WorkMenu1, which would still be unset otherwise. SetTabOrder needs the widgets from both of
    // the following calls.
    CreateMenus();
    CreateControls();
    CreateToolBar();
    SetTabOrder();
    CreateDialogsAndCoders();
    SetMainMenu(MainMenu1);
}

// Every control is parented to the client area, so the toolbar shift in PlaceControlsForToolBar
// moves them all relative to the same origin.
void TForm1::CreateControls() {
    QWidget* client = Client();
    Label1 = new TLabel(client, QStringLiteral("Label1"));
    Label1->setGeometry(kLabel1Place);
    Label1->setFont(BoldFont());
    Label1->SetAutoSize(true);

    FieldONE = AddField(client, QStringLiteral("FieldONE"), kFieldONEPlace);
    FieldONE->SetPopupMenu(forRich1);
    FieldTWO = AddField(client, QStringLiteral("FieldTWO"), kFieldTWOPlace);
    FieldTWO->SetPopupMenu(forRich2);

    GroupBox3 = new TGroupBox(client, QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(kGroupBox3Place);
    GroupBox3->SetCaption(QStringLiteral("Шифрование"));
    GroupBox3->setFont(BoldFont());
    RadioButton1 = AddRadioButton(GroupBox3, QStringLiteral("RadioButton1"), QStringLiteral("1 способ"), 16, 96);
    RadioButton2 = AddRadioButton(GroupBox3, QStringLiteral("RadioButton2"), QStringLiteral("2 способ"), 32, 96);
    // RadioButton4 carries the third caption at top 48 and RadioButton3 the fourth at top 64.
    // SetTabOrder lists the buttons by name, so Tab visits the fourth row before the third. The
    // same holds for RadioButton8 and RadioButton7 in the other group.
    RadioButton4 = AddRadioButton(GroupBox3, QStringLiteral("RadioButton4"), QStringLiteral("3 способ"), 48, 89);
    RadioButton3 = AddRadioButton(GroupBox3, QStringLiteral("RadioButton3"), QStringLiteral("4 способ"), 64, 73);

    GroupBox4 = new TGroupBox(client, QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(kGroupBox4Place);
    GroupBox4->SetCaption(QStringLiteral("Дешифрование"));
    GroupBox4->setFont(BoldFont());
    RadioButton5 = AddRadioButton(GroupBox4, QStringLiteral("RadioButton5"), QStringLiteral("1 способ"), 16, 81);
    RadioButton6 = AddRadioButton(GroupBox4, QStringLiteral("RadioButton6"), QStringLiteral("2 способ"), 32, 81);
    RadioButton8 = AddRadioButton(GroupBox4, QStringLiteral("RadioButton8"), QStringLiteral("3 способ"), 48, 89);
    RadioButton7 = AddRadioButton(GroupBox4, QStringLiteral("RadioButton7"), QStringLiteral("4 способ"), 64, 73);

    // RB is placed like any other control but stays hidden. It is a flag that EnterWorkMode and
    // ButClick set, not something the user works.
    RB = new TCheckBox(client, QStringLiteral("RB"));
    RB->setGeometry(kRBPlace);
    RB->SetCaption(QStringLiteral("RB"));
    RB->hide();
    KeepFromAssistiveTechnologies(RB); // the mode's flag, never shown: no control for the user

    But = new TButton(client, QStringLiteral("But"));
    But->setGeometry(kButPlace);
    But->setFont(BoldFont());
    // The Process button starts disabled. Its caption is written only when a work mode is entered.
    But->setEnabled(false);

    // Assistive technologies name the upper field by the prompt above it, and the lower one, which
    // has no label, as the toolbar's button for it does.
    Label1->setBuddy(FieldONE);
    FieldTWO->setAccessibleName(QStringLiteral("Нижнее поле"));
}

// Each setTabOrder(a, b) puts b right after a, so chaining neighbouring pairs yields the whole
// order. With 19 widgets the loop makes 18 calls. The separator tool buttons are left out of the
// chain.
void TForm1::SetTabOrder() {
    // The two groups, the toolbar, the lower field, the upper field, the Process button.
    QWidget* const order[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
                              RadioButton6, RadioButton7, RadioButton8, ToolButton2,  ToolButton3,
                              ToolButton4,  ToolButton6,  ToolButton7,  ToolButton12, ToolButton9,
                              ToolButton11, FieldTWO,     FieldONE,     But};
    // Writing the test as i + 1 < size, instead of i < size - 1, keeps the bound from wrapping
    // around if the list were ever empty.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// The buttons are laid out by explicit left offsets. Plain buttons are 23 wide (8, 31, 54, 77),
// drop-down buttons 36 wide (85, 121, 157), and separators 8 wide, so inserting a button means
// moving every left after it.
void TForm1::CreateToolBar() {
    ToolBar1 = new TToolBar(Client(), QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(kToolBar1Place);
    ToolBar1->SetImages(ImageList1);
    ToolBar1->SetDisabledImages(ImageList2);
    // An image of -1 means no image is set. Only the separators pass -1.
    const auto add = [this](const char* name, TToolButtonStyle style, int left, int image, const QString& hint) {
        auto* button = new TToolButton(ToolBar1, QLatin1String(name), style, left);
        if (image >= 0)
            button->SetImageIndex(image);
        button->SetHint(hint);
        return button;
    };
    using enum TToolButtonStyle;
    ToolButton1 = add("ToolButton1", Separator, 0, -1, {});
    ToolButton2 = add("ToolButton2", Button, 8, 0, QStringLiteral("Открыть (Ctrl+O)"));
    // ToolButton3 and ToolButton4 start without hints. WriteModeTexts fills them in when a work
    // mode is entered.
    ToolButton3 = add("ToolButton3", Button, 31, 1, {});
    ToolButton4 = add("ToolButton4", Button, 54, 2, {});
    ToolButton5 = add("ToolButton5", Separator, 77, -1, {});
    ToolButton6 = add("ToolButton6", DropDown, 85, 3, QStringLiteral("Верхнее поле"));
    ToolButton7 = add("ToolButton7", DropDown, 121, 4, QStringLiteral("Нижнее поле"));
    ToolButton8 = add("ToolButton8", Separator, 157, -1, {});
    ToolButton12 = add("ToolButton12", DropDown, 165, 7, QStringLiteral("Режим работы"));
    ToolButton13 = add("ToolButton13", Separator, 201, -1, {});
    ToolButton9 = add("ToolButton9", Button, 209, 5, QStringLiteral("О программе..."));
    ToolButton10 = add("ToolButton10", Separator, 232, -1, {});
    ToolButton11 = add("ToolButton11", Button, 240, 6, QStringLiteral("Выход (Alt+F4)"));
    // These two start disabled and take their greyed images from ImageList2 at the same indices, 1
    // and 2.
    ToolButton3->setEnabled(false);
    ToolButton4->setEnabled(false);
    // The drop-down menus already exist here, because CreateComponents runs CreateMenus before
    // this method.
    ToolButton6->SetDropdownMenu(forRich1);
    ToolButton7->SetDropdownMenu(forRich2);
    ToolButton12->SetDropdownMenu(WorkMenu1);
}

void TForm1::CreateMenus() {
    MainMenu1 = new TMainMenu(this, QStringLiteral("MainMenu1"));
    MainMenu1->SetImages(ImageList1);
    // N6 and N3 start disabled, and their captions here match the encryption column of ModeTexts.
    // Entering a mode rewrites them through WriteModeTexts.
    N1 = MainMenu1->Add(QStringLiteral("N1"), QStringLiteral("Файл"));
    N2 = N1->Add(QStringLiteral("N2"), QStringLiteral("Открыть"));
    N2->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_O));
    N2->SetImageIndex(0);
    N2->SetDefault(true);
    N27 = N1->AddSeparator(QStringLiteral("N27"));
    N6 = N1->Add(QStringLiteral("N6"), QStringLiteral("Сохранить исходный текст"));
    N6->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_I));
    N6->SetImageIndex(1);
    N6->SetEnabled(false);
    N3 = N1->Add(QStringLiteral("N3"), QStringLiteral("Сохранить закодированный текст"));
    N3->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N3->SetImageIndex(2);
    N3->SetEnabled(false);
    N4 = N1->AddSeparator(QStringLiteral("N4"));
    N26 = N1->Add(QStringLiteral("N26"), QStringLiteral("Настройки"));
    N26->SetImageIndex(8);
    N29 = N1->AddSeparator(QStringLiteral("N29"));
    N5 = N1->Add(QStringLiteral("N5"), QStringLiteral("Выход"));
    N5->SetImageIndex(6);
    N7 = MainMenu1->Add(QStringLiteral("N7"), QStringLiteral("Помощь"));
    N30 = N7->Add(QStringLiteral("N30"), QStringLiteral("Справка"));
    N8 = N7->Add(QStringLiteral("N8"), QStringLiteral("О программе..."));
    N8->SetImageIndex(5);

    // The two fields' popup menus hold the same commands under their own item names.
    const auto fieldMenu = [this](const char* menuName, const std::array<const char*, 9>& names,
                                  std::array<TMenuItem**, 9> items) {
        auto* menu = new TPopupMenu(this, QLatin1String(menuName));
        const struct {
            const char* caption;
            QKeySequence shortCut;
        } commands[] = {
            {"Отменить", QKeySequence(Qt::CTRL | Qt::Key_Z)},
            {"-", {}},
            {"Вырезать", QKeySequence(Qt::CTRL | Qt::Key_X)},
            {"Копировать", QKeySequence(Qt::CTRL | Qt::Key_C)},
            {"Вставить", QKeySequence(Qt::CTRL | Qt::Key_V)},
            {"Удалить", {}},
            {"-", {}},
            {"Очистить все", {}},
            {"Выделить все", QKeySequence(Qt::CTRL | Qt::Key_A)},
        };
        // The loop runs over names.size(), which the array type fixes at 9, the same count as
        // commands, so commands[i] never goes out of range.
        for (std::size_t i = 0; i < names.size(); ++i) {
            *items[i] = menu->Add(QLatin1String(names[i]), QString::fromUtf8(commands[i].caption));
            (*items[i])->SetShortCut(commands[i].shortCut);
        }
        return menu;
    };
    forRich1 = fieldMenu("forRich1", {"N9", "N10", "N11", "N12", "N13", "N14", "N15", "N16", "N17"},
                         {&N9, &N10, &N11, &N12, &N13, &N14, &N15, &N16, &N17});
    // forRich2 gets the same commands as forRich1; only the item names differ, and its first item
    // is named undo1.
    forRich2 = fieldMenu("forRich2", {"undo1", "N18", "N19", "N20", "N21", "N22", "N23", "N24", "N25"},
                         {&undo1, &N18, &N19, &N20, &N21, &N22, &N23, &N24, &N25});

    // This is ToolButton12's drop-down. EnterWorkMode checks one of Coder and DeCoder and unchecks
    // the other.
    WorkMenu1 = new TPopupMenu(this, QStringLiteral("WorkMenu1"));
    Coder = WorkMenu1->Add(QStringLiteral("Coder"), QStringLiteral("Шифрование"));
    N28 = WorkMenu1->AddSeparator(QStringLiteral("N28"));
    DeCoder = WorkMenu1->Add(QStringLiteral("DeCoder"), QStringLiteral("Дешифрование"));
}

// The filters set here are the encryption column's, but the titles are set directly on each dialog
// rather than taken from the mode texts.
void TForm1::CreateDialogsAndCoders() {
    // The filters start as the encryption mode's.
    const ModeTexts& encryption = EncryptionModeTexts();
    OpenDialog1 = new TOpenDialog(this, QStringLiteral("OpenDialog1"));
    OpenDialog1->SetDefaultExt(QStringLiteral("*.txt"));
    OpenDialog1->SetFilter(encryption.openFilter);
    SaveDialog1 = new TSaveDialog(this, QStringLiteral("SaveDialog1"));
    SaveDialog1->SetDefaultExt(QStringLiteral("*.txt"));
    SaveDialog1->SetFilter(encryption.saveUpperFilter);
    SaveDialog1->SetTitle(QStringLiteral("Сохранить исходный текст"));
    SaveDialog2 = new TSaveDialog(this, QStringLiteral("SaveDialog2"));
    // The default extension for the lower field's save is .vuz, which matches the encoded filter
    // that SaveDialog2 has in the encryption mode.
    SaveDialog2->SetDefaultExt(QStringLiteral("*.vuz"));
    SaveDialog2->SetFilter(encryption.saveLowerFilter);
    SaveDialog2->SetTitle(QStringLiteral("Сохранить зашифрованный текст"));

    Timer1 = new TTimer(this, QStringLiteral("Timer1"));

    // DescribedCoders pairs these eight coders by method name: base64 with MIME, uue, xxe and qp.
    TComponent* owner = ComponentOwner();
    IdEncoderMIME1 = new TIdEncoderMIME(owner);
    IdEncoderUUE1 = new TIdEncoderUUE(owner);
    IdEncoderXXE1 = new TIdEncoderXXE(owner);
    IdEncoderQuotedPrintable1 = new TIdEncoderQuotedPrintable(owner);
    IdDecoderMIME1 = new TIdDecoderMIME(owner);
    IdDecoderUUE1 = new TIdDecoderUUE(owner);
    IdDecoderXXE1 = new TIdDecoderXXE(owner);
    IdDecoderQuotedPrintable1 = new TIdDecoderQuotedPrintable(owner);
}

// Each control's top is computed from the designed constants rather than its current top, so
// calling this twice with the same flag gives the same layout. The x position and the width stay
// as they are. For example, hidden gives a shift of 25, moving But from 215 to 190.
void TForm1::PlaceControlsForToolBar(bool toolBarShown) {
    const int shift = toolBarShown ? 0 : kToolBar1Place.height();
    const std::pair<QWidget*, QRect> places[] = {
        {Label1, kLabel1Place},       {FieldONE, kFieldONEPlace},   {FieldTWO, kFieldTWOPlace},
        {GroupBox3, kGroupBox3Place}, {GroupBox4, kGroupBox4Place}, {But, kButPlace},
    };
    for (const auto& [control, place] : places)
        control->move(control->x(), place.top() - shift);
    // The client area, not the outer height, is what is set: title bars differ between desktops,
    // and a fixed outer height would cut the bottom controls off.
    SetClientSize(Client()->width(), kClientSize.height() - shift);
}
