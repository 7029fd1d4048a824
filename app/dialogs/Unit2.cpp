// SPDX-License-Identifier: MIT
#include "app/dialogs/Unit2.h"

#include "app/Forms.h"
#include "app/MainWindow.h"
#include "ui/controls/StdCtrls.h"
#include "ui/parts/Bevel.h"
#include "ui/parts/CaptionStrip.h"
#include "ui/parts/CaptionedFrame.h"
#include "ui/services/Fonts.h"
#include "ui/services/Placement.h"

#include <QPalette>

// Starts null; TForm2's methods do not read it.
TForm2* Form2 = nullptr;

namespace {

// This navy colour is used for the title strip's active text and for the start button's caption.
const QColor navy(0, 0, 128);

} // namespace

// Frame belongs to the window itself, while the controls sit in the client area that the layout
// coordinates refer to.
TForm2::TForm2(QWidget* parent)
    : TForm(parent), Frame(new CaptionedFrame(this)), Coder(new TRadioButton(Client(), QStringLiteral("Coder"))),
      DeCoder(new TRadioButton(Client(), QStringLiteral("DeCoder"))),
      Bevel1(new TBevel(Client(), QStringLiteral("Bevel1"))),
      Button1(new TButton(Client(), QStringLiteral("Button1"))) {
    setObjectName(QStringLiteral("Form2"));
    SetCaption(QStringLiteral("Выберите режим работы"));
    SetClientSize(231, 70);
    setFont(StandInFont(QStringLiteral("MS Sans Serif"), 8));

    // The title bar shows its own text, not the caption: bold navy Tahoma, greyed while inactive.
    CaptionStrip* strip = Frame->caption();
    strip->setText(QStringLiteral("Выберите режим работы..."));
    strip->setTextFont(StandInFont(QStringLiteral("Tahoma"), 8, true));
    // Only the active text colour changes; the strip keeps its own inactive colour.
    strip->setTextColors(navy, strip->inactiveTextColor());

    const QFont bold = StandInFont(QStringLiteral("MS Sans Serif"), 8, true);
    Coder->SetCaption(QStringLiteral("Шифрование"));
    Coder->setFont(bold);
    Coder->setGeometry(8, 8, 105, 17);
    Coder->OnClick = [this](QObject* sender) { CoderClick(sender); };
    DeCoder->SetCaption(QStringLiteral("Дешифрование"));
    DeCoder->setFont(bold);
    DeCoder->setGeometry(112, 8, 113, 17);
    DeCoder->OnClick = [this](QObject* sender) { DeCoderClick(sender); };

    Bevel1->setGeometry(8, 32, 217, 2);

    Button1->SetCaption(QStringLiteral("Начать работу"));
    Button1->setFont(bold);
    QPalette navyText = Button1->palette();
    // Both the Active and Inactive groups are set so the caption stays navy whether or not the
    // dialog has focus. The Disabled group keeps the palette's own colour while no mode is picked.
    navyText.setColor(QPalette::Active, QPalette::ButtonText, navy);
    navyText.setColor(QPalette::Inactive, QPalette::ButtonText, navy);
    Button1->setPalette(navyText);
    Button1->setGeometry(66, 40, 101, 24);
    // The button stays disabled until either radio button's click handler sees it checked.
    Button1->setEnabled(false);
    Button1->OnClick = [this](QObject* sender) { Button1Click(sender); };

    setTabOrder(Coder, DeCoder);
    setTabOrder(DeCoder, Button1);
    OnCloseQuery = [this](QObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

void TForm2::CoderClick(QObject*) {
    if (Coder->Checked())
        Button1->setEnabled(true);
}

void TForm2::DeCoderClick(QObject*) {
    if (DeCoder->Checked())
        Button1->setEnabled(true);
}

// If neither mode is checked, the method returns without setting the flag, so the window stays
// open.
void TForm2::Button1Click(QObject*) {
    if (Coder->Checked())
        Form1->EnterWorkMode(TForm1::WorkMode::Encryption);
    else if (DeCoder->Checked())
        Form1->EnterWorkMode(TForm1::WorkMode::Decryption);
    else
        return;
    // The flag must be set before Close, because FormCloseQuery answers with it.
    m_mayClose = true;
    Close();
}

// Any close request before the start button is pressed is refused, since the flag is still false.
void TForm2::FormCloseQuery(QObject*, bool& canClose) {
    canClose = m_mayClose;
}

// Centring runs after the base class has shown the window.
void TForm2::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    CentreOverMainForm(this);
}
