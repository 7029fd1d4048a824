// SPDX-License-Identifier: MIT
#include "app/dialogs/Unit4.h"

#include "app/Forms.h"
#include "app/MainWindow.h"
#include "ui/controls/Memo.h"
#include "ui/controls/StdCtrls.h"
#include "ui/parts/Bevel.h"
#include "ui/parts/CaptionStrip.h"
#include "ui/parts/CaptionedFrame.h"
#include "ui/services/Fonts.h"
#include "ui/services/Placement.h"

#include <algorithm>
#include <string>

Tsetting* setting = nullptr;

namespace {

// A check box keeps its designed place; its caption must still be readable whole in our stand-in font.
void PlaceCheckBox(TCheckBox* box, int left, int top, int width, int clientWidth) {
    box->setGeometry(left, top, std::min(std::max(width, box->sizeHint().width()), clientWidth - left), 17);
}

// The code pages that texts come in on Russian desktops, and two more, in the list's order. An
// empty iconv name is our own Windows-1251 table, the default.
struct CodePageItem {
    const char* caption;
    const char* iconvName;
};
constexpr CodePageItem kCodePageItems[] = {
    {"Windows-1251", ""}, {"UTF-8", "UTF-8"},           {"KOI8-R", "KOI8-R"},
    {"CP866", "CP866"},   {"ISO-8859-5", "ISO-8859-5"}, {"Windows-1252", "CP1252"},
};

// The code page and Base64 rows sit below the check boxes; the bevel and the button keep their
// places below them.
constexpr int kRowHeight = 24;
constexpr int kCheckBoxRowHeight = 20;
constexpr int kRowsHeight = 2 * kRowHeight + kCheckBoxRowHeight;

// A label and the drop-down list it names, in the row that starts at top.
void PlaceRow(TLabel* label, TComboBox* box, int top) {
    label->setGeometry(8, top + 4, 100, 13);
    label->setBuddy(box);
    box->setGeometry(112, top, 145, 21);
    box->setAccessibleName(label->Caption());
}

bool ShowsAlike(const AnsiCodePage& one, const AnsiCodePage& other) {
    return one.ByteCharacters() == other.ByteCharacters() && one.HasLeadBytes() == other.HasLeadBytes() &&
           one.IsUtf8() == other.IsUtf8();
}

} // namespace

Tsetting::Tsetting(QWidget* parent)
    : TForm(parent), Frame(new CaptionedFrame(this)), ToolBarset(new TCheckBox(Client(), QStringLiteral("ToolBarset"))),
      Fieldset(new TCheckBox(Client(), QStringLiteral("Fieldset"))),
      CodePageLabel(new TLabel(Client(), QStringLiteral("CodePageLabel"))),
      CodePageBox(new TComboBox(Client(), QStringLiteral("CodePageBox"))),
      Base64Label(new TLabel(Client(), QStringLiteral("Base64Label"))),
      Base64Box(new TComboBox(Client(), QStringLiteral("Base64Box"))),
      Headerset(new TCheckBox(Client(), QStringLiteral("Headerset"))),
      Bevel1(new TBevel(Client(), QStringLiteral("Bevel1"))),
      BitBtn1(new TButton(Client(), QStringLiteral("BitBtn1"))) {
    setObjectName(QStringLiteral("setting"));
    SetCaption(QStringLiteral("Настройки"));
    SetClientSize(264, 84 + kRowsHeight);
    setFont(StandInFont(QStringLiteral("MS Sans Serif"), 8));
    // A press on the title bar neither moves the dialog nor does anything else.
    Frame->caption()->setMovesWindow(false);

    ToolBarset->SetCaption(QStringLiteral("Показывать панель упраления"));
    ToolBarset->setChecked(true);
    PlaceCheckBox(ToolBarset, 8, 8, 185, 264);
    ToolBarset->OnClick = [this](QObject* sender) { ToolBarsetClick(sender); };

    Fieldset->SetCaption(QStringLiteral("Очистка полей при переходе в другой режим"));
    PlaceCheckBox(Fieldset, 8, 24, 249, 264);

    CodePageLabel->SetCaption(QStringLiteral("Кодировка текста:"));
    PlaceRow(CodePageLabel, CodePageBox, 44);
    FillCodePages();
    CodePageBox->OnChange = [this](QObject* sender) { CodePageBoxChange(sender); };

    Base64Label->SetCaption(QStringLiteral("Base64:"));
    PlaceRow(Base64Label, Base64Box, 44 + kRowHeight);
    for (const TBase64VariantInfo& info : Base64Variants())
        Base64Box->addItem(QString::fromUtf8(info.caption.data(), static_cast<qsizetype>(info.caption.size())));
    Base64Box->SetItemIndex(0);

    Headerset->SetCaption(QStringLiteral("Раскрывать заголовки писем (=?…?=)"));
    PlaceCheckBox(Headerset, 8, 44 + 2 * kRowHeight, 249, 264);

    Bevel1->setGeometry(8, 48 + kRowsHeight, 249, 2);
    BitBtn1->SetCaption(QStringLiteral("Закрыть"));
    BitBtn1->setGeometry(184, 56 + kRowsHeight, 74, 22);
    BitBtn1->OnClick = [this](QObject* sender) { BitBtn1Click(sender); };

    setTabOrder(ToolBarset, Fieldset);
    setTabOrder(Fieldset, CodePageBox);
    setTabOrder(CodePageBox, Base64Box);
    setTabOrder(Base64Box, Headerset);
    setTabOrder(Headerset, BitBtn1);
}

// The list's code pages, and the one the run started in (--codepage, VODUVI_CODEPAGE) when it is
// another, which is the chosen one.
void Tsetting::FillCodePages() {
    for (const CodePageItem& item : kCodePageItems) {
        m_codePages.push_back(*item.iconvName ? AnsiCodePage::Load(item.iconvName) : AnsiCodePage::Windows1251());
        CodePageBox->addItem(QString::fromLatin1(item.caption));
    }
    const AnsiCodePage& active = AnsiCodePage::Active();
    std::size_t chosen = 0;
    while (chosen < m_codePages.size() && !ShowsAlike(m_codePages[chosen], active))
        ++chosen;
    if (chosen == m_codePages.size()) {
        m_codePages.push_back(active);
        CodePageBox->addItem(QString::fromStdString(active.Name()));
    }
    CodePageBox->SetItemIndex(static_cast<int>(chosen));
}

void Tsetting::ToolBarsetClick(QObject*) {
    Form1->ToolBar1->setVisible(ToolBarset->Checked());
    Form1->PlaceControlsForToolBar(Form1->ToolBar1->isVisibleTo(Form1));
}

// Converts nothing: both fields keep their bytes and show them again in the chosen code page,
// which from now on also reads what is typed, pasted or dropped, and drives the decoders.
void Tsetting::CodePageBoxChange(QObject*) {
    const AnsiCodePage& page = m_codePages.at(static_cast<std::size_t>(CodePageBox->ItemIndex()));
    AnsiCodePage::SetActive(page);
    Form1->FieldONE->SetCodePage(page);
    Form1->FieldTWO->SetCodePage(page);
}

TBase64Variant Tsetting::ChosenBase64() const {
    return Base64Variants()[static_cast<std::size_t>(std::max(Base64Box->ItemIndex(), 0))].variant;
}

void Tsetting::ChooseBase64(TBase64Variant variant) {
    const auto variants = Base64Variants();
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (variants[i].variant == variant)
            Base64Box->SetItemIndex(static_cast<int>(i));
}

void Tsetting::BitBtn1Click(QObject*) {
    Close();
}

void Tsetting::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    CentreOverMainForm(this);
}
