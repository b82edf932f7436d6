#pragma once
// Where the main dialog's file choosers start: in the folder of the current input, or, while there
// is none, in the folder the user last left a chooser in (the home folder before any).

#include <QString>

class ChooserFolders {
public:
    QString StartFolder(const QString& currentInput) const;
    // The folder a chooser was left in, or the folder of the file chosen in it.
    void Remember(const QString& folder);

private:
    QString m_lastFolder;
};
