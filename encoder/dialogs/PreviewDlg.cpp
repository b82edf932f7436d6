#include "dialogs/PreviewDlg.h"

#include "dialogs/PathLabel.h"
#include "dialogs/ResourceIds.h"
#include "engine/Layer3Encoder.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

// The template's 192 x 60 dialog units in the pixels of the dialog's font.
QSize templateSize(const QFontMetrics& metrics)
{
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the height: with 8 and 16 pixels the result is 384 x 120.
    const int baseX = metrics.averageCharWidth();
    const int baseY = metrics.height();
    return {192 * baseX / 4, 60 * baseY / 8};
}

// The type parameter lets the input line be a PathLabel while the others stay plain labels.
template <typename Label = QLabel>
Label* label(const QString& text, int id, QWidget* parent)
{
    auto* control = new Label(text, parent);
    control->setObjectName(ControlName(id));
    return control;
}

} // namespace

CPreviewDlg::CPreviewDlg(CLayer3Encoder& engine, QWidget* parent)
    // A caption bar without minimise or maximise box. The close box stays: without any button asked
    // for, X11 window managers are told that every function is allowed and show them all. Closing
    // through it cancels, as Esc does. (Qt adds the system-menu flag to a window with a close box,
    // except to a dialog on Windows.)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_engine(engine)
    , m_inputLabel(label<PathLabel>(QStringLiteral("-"), PreviewInputLabel, this)) // long paths shortened
    , m_formatLabel(label(QStringLiteral("-"), PreviewFormatLabel, this))
    , m_statusLabel(label(QStringLiteral("Gone Fishing"), PreviewStatusLabel, this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_progressBar(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Compression Preview"));
    setObjectName(ControlName(TemplateId));
    m_cancelButton->setObjectName(ControlName(PreviewCancelCommand));
    m_progressBar->setObjectName(ControlName(PreviewProgressBar));
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(QStringLiteral("Preparation progress"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_inputLabel, 0, 0, 1, 2);
    layout->addWidget(m_formatLabel, 1, 0, 1, 2);
    layout->addWidget(m_statusLabel, 2, 0);
    layout->addWidget(m_cancelButton, 2, 1);
    layout->addWidget(m_progressBar, 3, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    setFixedSize(sizeHint().expandedTo(templateSize(fontMetrics())));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { OnCommand(PreviewCancelCommand); });
}

void CPreviewDlg::ShowModal()
{
    exec();
}

void CPreviewDlg::SetStatusText(const QString& text)
{
    m_statusLabel->setText(text);
}

void CPreviewDlg::SetInputText(const QString& text)
{
    m_inputLabel->SetPath(text);
}

void CPreviewDlg::SetFormatText(const QString& text)
{
    m_formatLabel->setText(text);
}

void CPreviewDlg::End()
{
    OnCommand(PreviewEndCommand);
}

void CPreviewDlg::OnCommand(int command)
{
    if (command == PreviewEndCommand)
        done(PreviewEndCommand);
    else if (command == PreviewCancelCommand)
        m_engine.RequestCancel();
}

// A range of 0 to 0 becomes 0 to 1.
void CPreviewDlg::SetRange(int minimum, int maximum)
{
    // An empty range would show Qt's busy bar; the bar stays empty instead, as an empty range is.
    m_progressBar->setRange(minimum, std::max(maximum, minimum + 1));
}

void CPreviewDlg::SetPosition(int position)
{
    m_progressBar->setValue(position);
}

void CPreviewDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag keeps it to one worker.
    if (!m_workerStarted) {
        m_workerStarted = true;
        m_engine.StartPreviewWorker(*this);
    }
}

void CPreviewDlg::closeEvent(QCloseEvent* event)
{
    // Only the worker ends the dialog; closing it from the window manager cancels, as Esc does.
    event->ignore();
    OnCommand(PreviewCancelCommand);
}

// Replaces QDialog's own handling, which would hide the dialog while the worker still uses it.
void CPreviewDlg::reject()
{
    OnCommand(PreviewCancelCommand);
}
