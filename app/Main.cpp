// SPDX-License-Identifier: MIT
// Program entry: the application, its windows, the message loop.
#include "app/CommandLine.h"
#include "app/Forms.h"
#include "app/MainWindow.h"

#include "app/dialogs/Unit2.h"
#include "app/dialogs/Unit3.h"
#include "app/dialogs/Unit4.h"
#include "codecs/kernels/KernelFamily.h"
#include "codecs/methods/Base64Variants.h"
#include "core/text/AnsiCodePage.h"
#include "core/text/NameQuoting.h"
#include "ui/services/Application.h"
#include "ui/services/QtTranslations.h"
#include "ui/services/SessionSettings.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <string_view>

namespace {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/voduvi-%1.png").arg(size));
    return icon;
}

bool HasStyleArgument(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("-style") || std::string_view(argv[i]).starts_with("--style"))
            return true;
    return qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE");
}

// In a Wayland session Qt would choose its native wayland platform, where the compositor places
// every window where it likes (centred forms are not), the caption's keyboard layout never follows
// (the X server's keyboard state follows the session only while an X11 window has the focus) and
// the main window may get Qt's own title bar. Through Xwayland the program works as under X11, so
// an X display comes first, with wayland as the fallback when it does not answer. A platform the
// user names (QT_QPA_PLATFORM, or -platform, which Qt takes over both) wins. Returns whether the
// choice was made here.
bool PreferX11Platform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    return true;
}

void Print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

int main(int argc, char* argv[]) {
    // --help and --version answer before Qt starts, so they need no display.
    switch (ParseCommandLine(argc, argv).action) {
    case TCommandLine::Action::Help:
        Print(stdout, UsageText());
        return 0;
    case TCommandLine::Action::Version:
        Print(stdout, VersionText());
        return 0;
    default:
        break;
    }
    // The classic style draws group-box captions on the frame and fits the controls' pixel
    // positions; "-style" on the command line still chooses another (Qt takes it out of argv).
    const bool styleChosen = HasStyleArgument(argc, argv);
    const TSessionSettings sessionSettings; // the file dialogs remember nothing between runs
    const bool platformChosen = PreferX11Platform();
    QApplication qtApplication(argc, argv);
    if (platformChosen) // programs started from here (a browser for a link) make their own choice
        qunsetenv("QT_QPA_PLATFORM");
    // What Qt left of argv is the program's own.
    const TCommandLine command = ParseCommandLine(argc, argv);
    if (command.action == TCommandLine::Action::UsageError) {
        std::fprintf(stderr, "voduvi: %s\n", command.error.c_str());
        Print(stderr, UsageText());
        return 2;
    }
    const TBase64VariantInfo* base64 = command.base64 ? FindBase64Variant(*command.base64) : nullptr;
    if (command.base64 && !base64) {
        std::fprintf(stderr, "voduvi: unknown Base64 variant %s (mime, mime76, pem, url or url-padded)\n",
                     DoubleQuotedName(*command.base64).c_str());
        return 1;
    }
    if (!styleChosen)
        QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setApplicationName(QStringLiteral("voduvi"));
    QApplication::setDesktopFileName(QStringLiteral("voduvi"));
    QApplication::setWindowIcon(ProgramIcon());
    // The program speaks Russian; so do the file dialogs and message boxes that Qt supplies.
    InstallRussianQtTexts();

    TApplication application;
    application.SetTitle(QStringLiteral("Voduvi"));
    // A code page or kernel that the command line or the environment names but this machine cannot
    // use is reported once, before any window, with the default error report.
    try {
        if (command.codePage)
            AnsiCodePage::SetActive(AnsiCodePage::Load(*command.codePage));
        AnsiCodePage::Active();
        ForcedKernelFamily();
    } catch (const std::exception& e) {
        application.ShowException(e.what());
        return 1;
    }
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    application.CreateForm(setting);
    if (base64)
        setting->ChooseBase64(base64->variant);
    setting->Headerset->SetChecked(command.headers);
    // The mode chooser returns only once a work mode is chosen; it puts the main window into it.
    Form2->ShowModal();
    // A file named on the command line opens as if dropped, once the main window shows.
    if (command.file)
        QTimer::singleShot(0, Form1, [path = QString::fromStdString(*command.file)] { Form1->DropFiles({path}); });
    const int result = application.Run();
    delete setting;
    delete Form3;
    delete Form2;
    delete Form1;
    return result;
}
