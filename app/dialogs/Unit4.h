// SPDX-License-Identifier: MIT
#pragma once

#include "ui/Form.h"

class CaptionedFrame;
class TBevel;
class TButton;
class TCheckBox;

// The settings dialog: whether the main window shows its toolbar, and whether a switch of work mode
// also clears the upper field. The settings live only in its check boxes, for the run.
class Tsetting : public TForm {
public:
    explicit Tsetting(QWidget* parent = nullptr);

    CaptionedFrame* Frame;
    TCheckBox* ToolBarset;
    TCheckBox* Fieldset;
    TBevel* Bevel1;
    TButton* BitBtn1;

    void ToolBarsetClick(QObject* sender);
    void BitBtn1Click(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
};

extern Tsetting* setting;
