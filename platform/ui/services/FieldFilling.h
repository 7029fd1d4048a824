// SPDX-License-Identifier: MIT
#pragma once

#include "ui/services/WorkWhileAnswering.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string>

class QWidget;
class TMemo;

// Makes a field's new text and lays out its lines as RunWhileAnswering runs work (beside the
// window's thread for a big text), then shows it in the field (TMemo::SetText: OnChange runs if it
// changed). make reports its progress as the first half of the bar, the lines take the second.
// Returns false, the field as it was, when the user stopped it; raises what make raised, the field
// as it was.
bool FillFieldWhileAnswering(QWidget* window, TMemo* field, const QString& what, std::size_t bytes,
                             const std::function<std::string(TWorkProgress& progress)>& make);
