#include "dialogs/OutputChooser.h"

#include <QDir>
#include <QFileDialog>

namespace outputchooser {

namespace {
// Empty until SetChooser assigns through the returned reference, so Choose shows the dialog by
// default.
Chooser& installed()
{
    static Chooser chooser;
    return chooser;
}
} // namespace

Request RequestFor(bool writeWave, const QString& startFolder)
{
    const QString allFiles = QStringLiteral("All Files (*)");
    if (writeWave)
        return {{QStringLiteral("Waveform Files (*.wav)"), allFiles}, QStringLiteral("wav"), startFolder};
    return {{QStringLiteral("Layer-3 Files (*.mp3)"), allFiles}, QStringLiteral("mp3"), startFolder};
}

std::optional<QString> Choose(QWidget* parent, const Request& request)
{
    if (installed())
        return installed()(request);
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix); // the prompt before replacing is the dialog's own
    dialog.setDirectory(request.startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

void SetChooser(Chooser chooser)
{
    installed() = std::move(chooser);
}

} // namespace outputchooser
