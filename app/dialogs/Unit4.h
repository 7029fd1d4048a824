// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/methods/Base64Variants.h"
#include "core/text/AnsiCodePage.h"
#include "ui/controls/Form.h"

#include <vector>

class CaptionedFrame;
class TBevel;
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;

// The settings dialog: whether the main window shows its toolbar, whether a switch of work mode
// also clears the upper field, the code page the text fields show and take their bytes in, the
// Base64 variant of "1 способ", and whether decoding opens mail headers' encoded words. The settings
// live only in its controls, for the run.
class Tsetting : public TForm {
public:
    explicit Tsetting(QWidget* parent = nullptr);

    CaptionedFrame* Frame;
    TCheckBox* ToolBarset;
    TCheckBox* Fieldset;
    TLabel* CodePageLabel;
    TComboBox* CodePageBox;
    TLabel* Base64Label;
    TComboBox* Base64Box;
    TCheckBox* Headerset;
    TBevel* Bevel1;
    TButton* BitBtn1;

    void ToolBarsetClick(QObject* sender);
    void CodePageBoxChange(QObject* sender);
    void BitBtn1Click(QObject* sender);

    // The Base64 variant chosen in Base64Box: the described coder unless another is chosen.
    TBase64Variant ChosenBase64() const;
    // Chooses a variant, as --base64 does at start.
    void ChooseBase64(TBase64Variant variant);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillCodePages();

    // The code page of each item of CodePageBox.
    std::vector<AnsiCodePage> m_codePages;
};

extern Tsetting* setting;
