// SPDX-License-Identifier: MIT
#pragma once

#include "ui/services/Prompts.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>

// What a message box showed.
struct MessagePrompt {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;

    bool operator==(const MessagePrompt&) const = default;
};

// Prompts for tests: a queue of scripted answers, installed for the fake's lifetime. A prompt
// that does not match the next expectation, or that comes when none is left, fails the test; so
// does an expectation still unused when the fake is destroyed (at the test's teardown), so
// nothing leaks from one test into the next.
class FakePrompts final : public Prompts {
public:
    // fail reports a problem to the test framework; by default it fails the running Qt Test.
    explicit FakePrompts(std::function<void(const QString&)> fail = {});
    ~FakePrompts() override;

    FakePrompts(const FakePrompts&) = delete;
    FakePrompts& operator=(const FakePrompts&) = delete;

    // The next prompt must be this message box; it is answered with answer.
    void ExpectMessage(const MessagePrompt& expected, MessageResult answer = MessageResult::Ok);
    // The next prompt must be a file dialog of this kind; it is answered with the path, or
    // cancelled with std::nullopt. The request it got is kept for the test to look at.
    void ExpectFileDialog(FileDialogKind kind, std::optional<QString> answer);

    // The request of the last file dialog shown.
    const std::optional<FileDialogRequest>& LastFileDialog() const { return m_lastFileDialog; }
    // Expectations not yet used.
    int Pending() const { return static_cast<int>(m_expected.size()); }

    MessageResult ShowMessage(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    std::optional<QString> ChooseFile(QWidget* owner, const FileDialogRequest& request) override;

private:
    struct Expected {
        std::optional<MessagePrompt> message;
        FileDialogKind fileKind = FileDialogKind::Open;
        MessageResult messageAnswer = MessageResult::Ok;
        std::optional<QString> fileAnswer;
    };

    std::function<void(const QString&)> m_fail;
    std::deque<Expected> m_expected;
    std::optional<FileDialogRequest> m_lastFileDialog;
};

QString Describe(const MessagePrompt& prompt);
