// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls/Form.h"

class CaptionedFrame;
class TBevel;
class TButton;
class TRadioButton;

// The mode chooser, shown modally once at start-up: the user picks "Шифрование" or "Дешифрование"
// and presses "Начать работу", which puts the main window into that mode. It cannot be closed in
// any other way.
class TForm2 : public TForm {
public:
    explicit TForm2(QWidget* parent = nullptr);

    CaptionedFrame* Frame;
    TRadioButton* Coder;
    TRadioButton* DeCoder;
    TBevel* Bevel1;
    TButton* Button1;

    void CoderClick(QObject* sender);
    void DeCoderClick(QObject* sender);
    void Button1Click(QObject* sender);
    void FormCloseQuery(QObject* sender, bool& canClose);

    // The may-close flag: set only by the start button, never cleared.
    bool MayClose() const { return m_mayClose; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_mayClose = false;
};

extern TForm2* Form2;
