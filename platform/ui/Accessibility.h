// SPDX-License-Identifier: MIT
#pragma once

// Tells Qt how assistive technologies (a screen reader, through AT-SPI) should see the platform's
// own controls where Qt's general answer would mislead: the text fields as editable text, forms as
// windows or, while modal, dialogs, radio buttons that keep their own group as radio buttons, link
// labels as links, toolbar separators as separators, and drop-down lists named by their labels.
// Every such control calls it when made; once is enough.
void InstallAccessibility();
