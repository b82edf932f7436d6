#pragma once
// The program-wide application values: its title and its help file, and the help commands on that
// file. The help file is an HTML guide opened in the browser; a context number opens its section.

#include <QString>

namespace Application {

// The program's name as the desktop knows it.
void SetTitle(const QString& title);
QString Title();

void SetHelpFile(const QString& path);
QString HelpFile();

enum HelpCommandCode : int {
    HELP_CONTEXT = 1, // data: a context number
    HELP_FINDER = 11, // the contents
};
// A missing help file is reported in a message box; a shell that can't open it shows nothing.
void HelpCommand(int command, int data);

} // namespace Application
