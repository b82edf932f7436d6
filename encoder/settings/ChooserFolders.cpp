#include "settings/ChooserFolders.h"

#include <QDir>
#include <QFileInfo>

QString ChooserFolders::StartFolder(const QString& currentInput) const
{
    if (!currentInput.isEmpty())
        return QFileInfo(QDir::fromNativeSeparators(currentInput)).absolutePath();
    return m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
}

void ChooserFolders::Remember(const QString& folder)
{
    if (!folder.isEmpty())
        m_lastFolder = QDir::fromNativeSeparators(folder);
}
