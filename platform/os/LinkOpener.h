// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Opens a link (a "mailto:" address or a web address) in the user's desktop programs. Behind an
// interface so that tests can see what would be opened without starting a mail program or browser.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // Fire and forget: whether a program was found is not reported to the caller.
    virtual void Open(const QString& link) = 0;
};

// The desktop's own handler (xdg-open on Linux desktops), through QDesktopServices.
class DesktopLinkOpener : public LinkOpener {
public:
    void Open(const QString& link) override;
};

// The program's opener: the desktop's, unless a test has put its own in place.
LinkOpener& ActiveLinkOpener();
void SetLinkOpener(LinkOpener* opener); // nullptr restores the desktop's
