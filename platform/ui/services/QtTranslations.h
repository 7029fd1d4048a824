// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QTranslator;

// Qt's own texts (the file dialogs, message-box buttons, the edit menus of Qt's fields) in
// Russian, whatever the user's locale, from the translations installed with Qt (qtbase_ru.qm in
// directory; by default Qt's translations directory). The names that Qt takes from the locale
// instead (the file types in the file dialogs) follow: the default locale becomes Russian. Needs a
// QCoreApplication, which owns the returned translator. Without the file nothing changes and
// nothing is reported: Qt keeps its English and the program works the same. The program's own
// texts never pass through a translator, so none of them changes.
QTranslator* InstallRussianQtTexts(const QString& directory = {});
