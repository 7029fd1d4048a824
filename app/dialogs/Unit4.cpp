// SPDX-License-Identifier: MIT
#include "app/dialogs/Unit4.h"

#include "app/Forms.h"
#include "app/MainWindow.h"
#include "ui/Bevel.h"
#include "ui/CaptionStrip.h"
#include "ui/CaptionedFrame.h"
#include "ui/Fonts.h"
#include "ui/Placement.h"
#include "ui/StdCtrls.h"

#include <algorithm>

Tsetting* setting = nullptr;

namespace {

// A check box keeps its designed place; its caption must still be readable whole in our stand-in font.
void PlaceCheckBox(TCheckBox* box, int left, int top, int width, int clientWidth) {
    box->setGeometry(left, top, std::min(std::max(width, box->sizeHint().width()), clientWidth - left), 17);
}

} // namespace

Tsetting::Tsetting(QWidget* parent)
    : TForm(parent), Frame(new CaptionedFrame(this)), ToolBarset(new TCheckBox(Client(), QStringLiteral("ToolBarset"))),
      Fieldset(new TCheckBox(Client(), QStringLiteral("Fieldset"))),
      Bevel1(new TBevel(Client(), QStringLiteral("Bevel1"))),
      BitBtn1(new TButton(Client(), QStringLiteral("BitBtn1"))) {
    setObjectName(QStringLiteral("setting"));
    SetCaption(QStringLiteral("Настройки"));
    SetClientSize(264, 84);
    setFont(StandInFont(QStringLiteral("MS Sans Serif"), 8));
    // A press on the title bar neither moves the dialog nor does anything else.
    Frame->caption()->setMovesWindow(false);

    ToolBarset->SetCaption(QStringLiteral("Показывать панель упраления"));
    ToolBarset->setChecked(true);
    PlaceCheckBox(ToolBarset, 8, 8, 185, 264);
    ToolBarset->OnClick = [this](QObject* sender) { ToolBarsetClick(sender); };

    Fieldset->SetCaption(QStringLiteral("Очистка полей при переходе в другой режим"));
    PlaceCheckBox(Fieldset, 8, 24, 249, 264);

    Bevel1->setGeometry(8, 48, 249, 2);
    BitBtn1->SetCaption(QStringLiteral("Закрыть"));
    BitBtn1->setGeometry(184, 56, 74, 22);
    BitBtn1->OnClick = [this](QObject* sender) { BitBtn1Click(sender); };

    setTabOrder(ToolBarset, Fieldset);
    setTabOrder(Fieldset, BitBtn1);
}

void Tsetting::ToolBarsetClick(QObject*) {
    Form1->ToolBar1->setVisible(ToolBarset->Checked());
    Form1->PlaceControlsForToolBar(Form1->ToolBar1->isVisibleTo(Form1));
}

void Tsetting::BitBtn1Click(QObject*) {
    Close();
}

void Tsetting::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    CentreOverMainForm(this);
}
