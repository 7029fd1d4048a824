// SPDX-License-Identifier: MIT
#include "app/dialogs/Unit3.h"

#include "ui/controls/StdCtrls.h"
#include "ui/parts/Bevel.h"
#include "ui/parts/CaptionedFrame.h"
#include "ui/parts/JpegImage.h"
#include "ui/parts/LinkLabel.h"
#include "ui/services/Fonts.h"
#include "ui/services/Placement.h"

#include <QLabel>
#include <QPixmap>

// Starts null; TForm3's methods do not read it.
TForm3* Form3 = nullptr;

namespace {

const QString authorMail = QStringLiteral("voduvi@voduvi.org");
const QString donationPage = QStringLiteral("https://voduvi.org/donate");

// The labels size themselves to their text; in our stand-in font a text may be a little wider or
// narrower than designed, so it keeps the centre of its designed place (the window is symmetric).
template <typename Label> void PlaceAsDesigned(Label* label, int left, int top, int designedWidth) {
    label->adjustSize();
    label->move(left + (designedWidth - label->width()) / 2, top);
    label->resize(label->width(), 13);
}

} // namespace

TForm3::TForm3(QWidget* parent)
    : TForm(parent), Frame(new CaptionedFrame(this)), Image1(new QLabel(Client())),
      Bevel1(new TBevel(Client(), QStringLiteral("Bevel1"))), Label1(new TLabel(Client(), QStringLiteral("Label1"))),
      Label2(new TLabel(Client(), QStringLiteral("Label2"))), LabelURL1(new LinkLabel(Client())),
      LabelURL2(new LinkLabel(Client())), Bevel2(new TBevel(Client(), QStringLiteral("Bevel2"))),
      closer(new TButton(Client(), QStringLiteral("closer"))) {
    setObjectName(QStringLiteral("Form3"));
    SetCaption(QStringLiteral("О программе Voduvi"));
    SetClientSize(228, 162);
    setFont(StandInFont(QStringLiteral("MS Sans Serif"), 8));

    Image1->setObjectName(QStringLiteral("Image1"));
    // The banner is decoded from the resources when the window is built, and its pixmap sets the
    // label's size below.
    Image1->setPixmap(QPixmap::fromImage(loadJpeg(QStringLiteral(":/voduvi/banner.jpg"))));
    Image1->move(0, 0);
    Image1->adjustSize(); // the picture fixes the control's size

    Bevel1->setGeometry(1, 66, 225, 2);
    Label1->SetCaption(QStringLiteral("Автор: команда Voduvi, 2026"));
    // Label1's designed span is 8 to 218, centred at 113, close to the middle of the 228-wide
    // client area.
    PlaceAsDesigned(Label1, 8, 70, 210);
    Label2->SetCaption(QStringLiteral("Версия программы 1.0"));
    PlaceAsDesigned(Label2, 56, 84, 117);

    LabelURL1->setObjectName(QStringLiteral("LabelURL1"));
    LabelURL1->setText(QStringLiteral("Написать письмо автору"));
    LabelURL1->setTypeURL(TTypeURL::tuMailTo);
    LabelURL1->setURLPath(authorMail);
    LabelURL1->setColors(QColor(0, 0, 0), QColor(0, 128, 0), QColor(255, 0, 0));
    PlaceAsDesigned(LabelURL1, 39, 98, 150);

    LabelURL2->setObjectName(QStringLiteral("LabelURL2"));
    LabelURL2->setText(QStringLiteral("Пожертвовать за программу"));
    LabelURL2->setTypeURL(TTypeURL::tuURL);
    LabelURL2->setURLPath(donationPage);
    // Unlike LabelURL1's fixed green, the middle colour here comes from the system's hot-track
    // colour.
    LabelURL2->setColors(QColor(0, 0, 0), LinkLabel::systemHotTrackColor(), QColor(0, 0, 255));
    PlaceAsDesigned(LabelURL2, 27, 112, 174);

    Bevel2->setGeometry(1, 130, 225, 2);
    closer->SetCaption(QStringLiteral("Закрыть"));
    // The button ends at 149 + 75 = 224, inside the client width of 228, and at 136 + 22 = 158,
    // inside the height of 162.
    closer->setGeometry(149, 136, 75, 22);
    closer->OnClick = [this](QObject* sender) { closerClick(sender); };
    // The close button comes first; the links follow it, so Enter on opening still closes.
    setTabOrder(closer, LabelURL1);
    setTabOrder(LabelURL1, LabelURL2);
}

void TForm3::closerClick(QObject*) {
    Close();
}

// Focus is set on every show, not only the first, so each reopening starts on the close button.
void TForm3::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    CentreOverMainForm(this);
    closer->setFocus();
}
