// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class QWidget;
class TMemo;

// Every byte of a file into a text field (TextFileReader.h: line breaks as CR LF, at most
// TMemo::Capacity() bytes), read while the window goes on answering. A regular file is read and
// its lines laid out as FillFieldWhileAnswering does (a big one beside the window's thread, with
// progress and "Стоп"). A FIFO or a device is waited on with the event loop running and a busy
// cursor: the window repaints, input to it is set aside, and Esc or closing the window gives up.
// Returns false, the field as it was, when the user gave up; raises what TextFileReader raises.
bool ReadTextFileWhileAnswering(QWidget* window, const std::string& path, TMemo* field);
