// SPDX-License-Identifier: MIT
#pragma once

#include "os/LinkOpener.h"

#include <QStringList>

// Stands in for the desktop while it lives: records every link it is asked to open.
class RecordingLinkOpener : public LinkOpener {
public:
    RecordingLinkOpener() { SetLinkOpener(this); }
    ~RecordingLinkOpener() override { SetLinkOpener(nullptr); }
    RecordingLinkOpener(const RecordingLinkOpener&) = delete;
    RecordingLinkOpener& operator=(const RecordingLinkOpener&) = delete;

    void Open(const QString& link) override { opened << link; }

    QStringList opened;
};
