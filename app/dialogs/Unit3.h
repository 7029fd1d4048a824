// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls/Form.h"

class CaptionedFrame;
class LinkLabel;
class QLabel;
class TBevel;
class TButton;
class TLabel;

// The about window: banner, version, author credit, a mail link and a donation link. Shown modally
// from the main window; "Закрыть" hides it and it keeps its state for the next opening.
class TForm3 : public TForm {
public:
    explicit TForm3(QWidget* parent = nullptr);

    CaptionedFrame* Frame;
    QLabel* Image1;
    TBevel* Bevel1;
    TLabel* Label1;
    TLabel* Label2;
    LinkLabel* LabelURL1;
    LinkLabel* LabelURL2;
    TBevel* Bevel2;
    TButton* closer;

    void closerClick(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TForm3* Form3;
