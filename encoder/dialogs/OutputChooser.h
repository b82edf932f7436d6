#pragma once
// The output chooser: a save dialog with no initial name that asks before an existing file is
// replaced. Tests install a chooser that answers in place of a person.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace outputchooser {

struct Request {
    QStringList filters;   // "Waveform Files (*.wav)", then "All Files (*)"
    QString defaultSuffix; // "wav" or "mp3"
    QString startFolder;   // where the dialog starts
};

// The request for the output form: a RIFF wave file or a raw Layer-3 stream.
Request RequestFor(bool writeWave, const QString& startFolder);

// The chosen path in native form, or nothing when cancelled.
[[nodiscard]] std::optional<QString> Choose(QWidget* parent, const Request& request);

using Chooser = std::function<std::optional<QString>(const Request&)>;
// Replaces the dialog until reset with an empty chooser.
void SetChooser(Chooser chooser);

} // namespace outputchooser
