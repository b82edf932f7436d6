#pragma once
// The Add command's open dialog: several MPEG audio files or playlists, starting in a folder.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The filter as the dialog shows it.
QString AddFilesFilterText();

// The chosen files in the dialog's order, or nothing when the dialog was cancelled. The dialog is a
// QFileDialog named "OpenFileDialog"; an empty `startFolder` leaves the dialog's own choice.
[[nodiscard]] std::optional<QStringList> ChooseFilesToAdd(QWidget* parent, const QString& startFolder);
