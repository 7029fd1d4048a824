// SPDX-License-Identifier: MIT
#pragma once

#include <QTemporaryDir>

// The program keeps no state between runs, but Qt's own file dialog saves its history, sidebar and
// last folder into the user's configuration (QtProject.conf). Once a TSessionSettings is made, every
// setting Qt writes for the user goes into a folder of its own instead, removed with it; so it is
// made before the application object and outlives it.
class TSessionSettings {
public:
    TSessionSettings();
    TSessionSettings(const TSessionSettings&) = delete;
    TSessionSettings& operator=(const TSessionSettings&) = delete;

private:
    QTemporaryDir m_folder;
};
