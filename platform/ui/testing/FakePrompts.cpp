// SPDX-License-Identifier: MIT
#include "ui/testing/FakePrompts.h"

#include <QTest>

namespace {

// Records a failure in the running Qt test, with the message prefixed by "FakePrompts: ".
void FailRunningTest(const QString& problem) {
    QTest::qFail(qPrintable(QStringLiteral("FakePrompts: ") + problem), __FILE__, __LINE__);
}

QString Describe(FileDialogKind kind) {
    return kind == FileDialogKind::Open ? QStringLiteral("open dialog") : QStringLiteral("save dialog");
}

} // namespace

QString Describe(const MessagePrompt& prompt) {
    // Icon and buttons are printed as their enum numbers.
    return QStringLiteral("message box \"%1\" captioned \"%2\" (icon %3, buttons %4)")
        .arg(prompt.text, prompt.caption)
        .arg(static_cast<int>(prompt.icon))
        .arg(static_cast<int>(prompt.buttons));
}

// Without a failure reporter of its own, mismatches fail the running test. Making the object
// installs it as the active prompts, and destroying it puts the real ones back.
FakePrompts::FakePrompts(std::function<void(const QString&)> fail) : m_fail(fail ? std::move(fail) : FailRunningTest) {
    SetActivePrompts(this);
}

FakePrompts::~FakePrompts() {
    SetActivePrompts(nullptr);
    // Each expectation that no prompt used up is reported once, when the fake is destroyed.
    for (const Expected& left : m_expected)
        m_fail(QStringLiteral("expected but never shown: ") +
               (left.message ? Describe(*left.message) : Describe(left.fileKind)));
}

void FakePrompts::ExpectMessage(const MessagePrompt& expected, MessageResult answer) {
    // A message entry keeps a placeholder dialog kind and no file answer; neither is looked at for
    // it.
    m_expected.push_back({expected, FileDialogKind::Open, answer, std::nullopt});
}

void FakePrompts::ExpectFileDialog(FileDialogKind kind, std::optional<QString> answer) {
    m_expected.push_back({std::nullopt, kind, MessageResult::Ok, std::move(answer)});
}

MessageResult FakePrompts::ShowMessage(QWidget*, const QString& text, const QString& caption, MessageIcon icon,
                                       MessageButtons buttons) {
    const MessagePrompt shown{text, caption, icon, buttons};
    // Expectations are used strictly in order. A message arriving when nothing is left, or when a
    // file dialog is next, fails and answers Cancel without using anything up.
    if (m_expected.empty() || !m_expected.front().message) {
        m_fail(QStringLiteral("unexpected ") + Describe(shown));
        return MessageResult::Cancel;
    }
    const Expected next = m_expected.front();
    m_expected.pop_front();
    // A message that differs from the expected one still uses up the entry and returns its answer,
    // so the test goes on after reporting.
    if (!(*next.message == shown))
        m_fail(QStringLiteral("shown ") + Describe(shown) + QStringLiteral(", expected ") + Describe(*next.message));
    return next.messageAnswer;
}

std::optional<QString> FakePrompts::ChooseFile(QWidget*, const FileDialogRequest& request) {
    // The request is kept before any check, so a test can inspect even an unexpected dialog.
    m_lastFileDialog = request;
    // The next entry must be a file dialog of the same kind; otherwise the call fails and answers
    // as a cancel.
    if (m_expected.empty() || m_expected.front().message || m_expected.front().fileKind != request.kind) {
        m_fail(QStringLiteral("unexpected ") + Describe(request.kind) + QStringLiteral(" \"") + request.title + '"');
        return std::nullopt;
    }
    const Expected next = m_expected.front();
    m_expected.pop_front();
    return next.fileAnswer;
}
