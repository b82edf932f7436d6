#pragma once
// Every command runs through RunCommand: an error that no handler inside the command catches ends
// the command and shows its text in the general error box (caption "Error"); the program goes on.

#include <functional>

class QAction;

void RunCommand(const std::function<void()>& command);

// Runs `command` through RunCommand each time `action` is triggered.
void BindCommand(QAction* action, std::function<void()> command);
