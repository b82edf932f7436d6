#include "forms/widgets/AddFilesDialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Several files, and a typed name need not exist: the list shows such a name as an unreadable row.
// The toolkit's dialog drops or refuses a missing name in this mode, so its acceptance is taken over
// when the typed names hold one; and it disables Open for such a name, so Open is kept enabled while
// names are typed, to take them as Enter does.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Once the toolkit's own widgets are there.
    void KeepOpenForTypedNames()
    {
        const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        open_ = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!open_)
            return;
        // After the toolkit's own handling of each change: typing, and whatever else disables Open.
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            connect(edit, &QLineEdit::textChanged, this, &OpenFileDialog::EnableOpenForTypedNames);
        open_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == open_ && event->type() == QEvent::EnabledChange)
            EnableOpenForTypedNames();
        return QFileDialog::eventFilter(watched, event);
    }

    void accept() override
    {
        const QStringList typed = typedFiles();
        const bool nameMissing = std::any_of(typed.begin(), typed.end(),
                                             [](const QString& file) { return !QFileInfo::exists(file); });
        if (!nameMissing) {
            QFileDialog::accept(); // existing files, or a folder to go into
            return;
        }
        chosen_ = typed;
        QDialog::accept();
        emit filesSelected(typed);
    }

    void EnableOpenForTypedNames()
    {
        if (!open_->isEnabled() && !typedFiles().isEmpty())
            open_->setEnabled(true);
    }

    // What the user chose once the dialog was accepted.
    QStringList chosenFiles() const { return chosen_.isEmpty() ? selectedFiles() : chosen_; }

private:
    // The names in the file name field ("a.mp3" or "a.mp3" "b" ...), completed against the folder
    // shown and, without an extension, with the default one.
    QStringList typedFiles() const
    {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text().trimmed() : QString();
        QStringList names;
        if (text.startsWith(u'"')) {
            static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
            for (const QRegularExpressionMatch& match : quoted.globalMatch(text))
                names << match.captured(1);
        } else if (!text.isEmpty()) {
            names << text;
        }
        QStringList files;
        for (const QString& name : names) {
            QString file = directory().absoluteFilePath(name);
            if (!QFileInfo(file).fileName().contains(u'.') && !QFileInfo(file).isDir())
                file += u'.' + defaultSuffix();
            files << QDir::cleanPath(file);
        }
        return files;
    }

    QStringList chosen_;
    QPushButton* open_ = nullptr;
};

} // namespace

QString AddFilesFilterText()
{
    return QStringLiteral("MP3 & PlayList Files(*.MP3; *.MP2; *.MP1;*.M3U;*.PLS)");
}

std::optional<QStringList> ChooseFilesToAdd(QWidget* parent, const QString& startFolder)
{
    OpenFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The acceptance above belongs to the toolkit's own dialog, not to a desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    // The shown text stays as it is; the patterns in the last brackets do the matching, in any letter
    // case, and are hidden.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(AddFilesFilterText() + QStringLiteral(" (*.[Mm][Pp][123] *.[Mm]3[Uu] *.[Pp][Ll][Ss])"));
    // A typed name without extension means an MP3 file; the file system compares exactly here.
    dialog.setDefaultSuffix(QStringLiteral("mp3"));
    dialog.KeepOpenForTypedNames();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList files;
    for (const QString& file : dialog.chosenFiles())
        files << QDir::toNativeSeparators(file);
    return files;
}
