// SPDX-License-Identifier: MIT
#include "ui/services/SessionSettings.h"

#include <QSettings>

TSessionSettings::TSessionSettings() {
    // Without a folder of its own the settings stay where Qt puts them: nothing else depends on this.
    if (!m_folder.isValid())
        return;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, m_folder.path());
}
