// SPDX-License-Identifier: MIT
#include "ui/services/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallRussianQtTexts(const QString& directory) {
    // The application owns the translator, so it is deleted with it; on a failed load or install
    // it is deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString from = directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : directory;
    if (!translator->load(QStringLiteral("qtbase_ru"), from) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    // The locale changes only after the translator is installed, so a missing file leaves the
    // locale as it was too.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    return translator;
}
