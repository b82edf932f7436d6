#include "ui/FolderBrowser.h"

#include <QDir>
#include <QFileDialog>

namespace folderbrowser {
namespace {

Chooser& chooser()
{
    // One instance shared by browse() and setChooser(), created on first use.
    static Chooser instance;
    return instance;
}

} // namespace

std::optional<QString> browse(QWidget* parent, const QString& title)
{
    if (chooser())
        return chooser()(title);
    const QString folder = QFileDialog::getExistingDirectory(parent, title, QDir::homePath(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(folder);
}

void setChooser(Chooser newChooser)
{
    chooser() = std::move(newChooser);
}

} // namespace folderbrowser
