#pragma once
// The shell's "open" verb: a folder or file opens in the desktop's handler, a web address in the
// browser, a "mailto:" link in the mail program. Tests install a handler that records the calls.

#include <QString>
#include <QUrl>
#include <functional>

namespace shell {

// Turns what a program hands to the shell into the address to open: a text with a scheme of two
// letters or more ("https:", "mailto:") is an address, anything else a local path.
QUrl targetUrl(const QString& target);

// Opens the target; false when the desktop had no handler for it. Callers that ignore failures
// simply drop the result.
bool open(const QString& target);

// Opens an HTML help file, at `anchor` when it is not empty.
bool openHelp(const QString& htmlFile, const QString& anchor = {});

using Handler = std::function<bool(const QUrl&)>;
// Replaces the desktop until reset with an empty handler.
void setHandler(Handler handler);

} // namespace shell
