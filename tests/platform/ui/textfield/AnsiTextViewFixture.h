// SPDX-License-Identifier: MIT
// The text field as its widget tests take it: shown and focused, in a fixed font and size, and the
// clipboard emptied after each test.
#pragma once

#include "ui/textfield/AnsiTextView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <memory>

// Makes view a new field, shows it and gives it the focus; whether it was shown.
inline bool ShowTextView(std::unique_ptr<AnsiTextView>& view) {
    view = std::make_unique<AnsiTextView>();
    view->setFont(QFont("DejaVu Sans", 8));
    view->resize(330, 98);
    view->show();
    view->setFocus();
    return QTest::qWaitForWindowExposed(view.get());
}

inline void CloseTextView(std::unique_ptr<AnsiTextView>& view) {
    view.reset();
    QGuiApplication::clipboard()->clear();
}

// Types text a character at a time, as keys that carry text but no key code of their own.
inline void TypeUnicode(AnsiTextView& view, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
