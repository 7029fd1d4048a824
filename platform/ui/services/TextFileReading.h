// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class QWidget;

// Every byte of a file for a text field (TextFileReader.h: line breaks as CR LF, at most limit
// bytes), read while the window goes on answering. A regular file is read at once. A FIFO or a
// device is waited on with the event loop running and a busy cursor: the window repaints, input to
// it is set aside, and Esc or closing the window gives up. Returns nothing when the user gave up;
// raises what TextFileReader raises.
std::optional<std::string> ReadTextFileWhileAnswering(QWidget* window, const std::string& path, std::size_t limit);
