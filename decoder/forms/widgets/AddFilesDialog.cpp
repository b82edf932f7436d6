#include "forms/widgets/AddFilesDialog.h"

#include <QFileDialog>

QString AddFilesFilterText()
{
    return QStringLiteral("MP3 & PlayList Files(*.MP3; *.MP2; *.MP1;*.M3U;*.PLS)");
}

std::optional<QStringList> ChooseFilesToAdd(QWidget* parent, const QString& startFolder)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    // The shown text stays as it is; the patterns in the last brackets do the matching, in any letter
    // case, and are hidden.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(AddFilesFilterText()
                         + QStringLiteral(" (*.[Mm][Pp][123] *.[Mm]3[Uu] *.[Pp][Ll][Ss])"));
    // A typed name without extension means an MP3 file; the file system compares exactly here.
    dialog.setDefaultSuffix(QStringLiteral("mp3"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList files;
    for (const QString& file : dialog.selectedFiles())
        files << QDir::toNativeSeparators(file);
    return files;
}
