// SPDX-License-Identifier: MIT
#include "os/LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopLinkOpener::Open(const QString& link) {
    // With StrictMode, malformed input stays an invalid URL instead of being fixed up. The result
    // of openUrl is dropped.
    QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
}

namespace {

LinkOpener* g_opener = nullptr;

} // namespace

LinkOpener& ActiveLinkOpener() {
    // Built on the first call.
    static DesktopLinkOpener desktop;
    return g_opener != nullptr ? *g_opener : desktop;
}

void SetLinkOpener(LinkOpener* opener) {
    g_opener = opener;
}
