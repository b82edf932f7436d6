#include "forms/config.h"

#include "conversion/ConversionPlan.h"
#include "desktop/BriskoApplication.h"
#include "desktop/BriskoIcons.h"
#include "desktop/CommandRunner.h"
#include "forms/widgets/FormScale.h"
#include "forms/widgets/Named.h"
#include "forms/widgets/TextFields.h"
#include "settings/BriskoComm.h"
#include "ui/FolderBrowser.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr int FolderFieldLimit = 255;
constexpr int FactorFieldLimit = 3;

QString SelectDirectory(QWidget* parent, const QString& current)
{
    return folderbrowser::browse(parent, QStringLiteral("Select Directory")).value_or(current);
}

} // namespace

TConfigForm::TConfigForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configuration"));

    Image1 = Named(new QLabel(this), "Image1");
    // The banner spans the dialog: it grows with it.
    const QSize banner = Scaled(QSize(345, 41), font());
    Image1->setPixmap(BriskoIcon(QStringLiteral("banner")).pixmap(banner));
    Image1->setFixedSize(banner);
    Image1->setScaledContents(true);

    GroupBox = Named(new QGroupBox(QStringLiteral("Output Folder:"), this), "GroupBox");
    rabSameInputFolder = Named(new QRadioButton(QStringLiteral("Same as input file folder"), GroupBox),
                               "rabSameInputFolder");
    rabSpecifyOutputFolder = Named(new QRadioButton(QStringLiteral("Folder"), GroupBox), "rabSpecifyOutputFolder");
    edtOutputFolder = Named(new QLineEdit(GroupBox), "edtOutputFolder");
    edtOutputFolder->setMaxLength(FolderFieldLimit);
    btnOutFolderBrows = Named(new QPushButton(QStringLiteral("Choose..."), GroupBox), "btnOutFolderBrows");
    chkbOpenOutputFolder = Named(
        new QCheckBox(QStringLiteral("Open output directory when all conversions are finished"), GroupBox),
        "chkbOpenOutputFolder");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(rabSpecifyOutputFolder);
    folderRow->addWidget(edtOutputFolder, 1);
    folderRow->addWidget(btnOutFolderBrows);
    auto* groupLayout = new QVBoxLayout(GroupBox);
    groupLayout->addWidget(rabSameInputFolder);
    groupLayout->addLayout(folderRow);
    groupLayout->addWidget(chkbOpenOutputFolder);

    Label1 = Named(new QLabel(QStringLiteral("Favorite Brows Folder(For Drag MP3 Files):"), this), "Label1");
    edtFavoriteBrowsFolder = Named(new QLineEdit(this), "edtFavoriteBrowsFolder");
    edtFavoriteBrowsFolder->setMaxLength(FolderFieldLimit);
    Label1->setBuddy(edtFavoriteBrowsFolder); // its name for assistive technology
    Button3 = Named(new QPushButton(QStringLiteral("Choose..."), this), "Button3");
    auto* favoriteRow = new QHBoxLayout;
    favoriteRow->addWidget(edtFavoriteBrowsFolder, 1);
    favoriteRow->addWidget(Button3);

    chkbOverwritePrompt = Named(new QCheckBox(QStringLiteral("Prompt for overwrite existing files"), this),
                                "chkbOverwritePrompt");
    chkbShowErrorMessage = Named(new QCheckBox(QStringLiteral("Show errors message box"), this),
                                 "chkbShowErrorMessage");

    // The normalize settings pass through unseen: they are stored but applied nowhere.
    chkbNormalizeVolume = Named(new QCheckBox(QStringLiteral("Normalize all output wave to (%)"), this),
                                "chkbNormalizeVolume");
    edtNormalizeFactor = Named(new QLineEdit(QStringLiteral("100"), this), "edtNormalizeFactor");
    edtNormalizeFactor->setMaxLength(FactorFieldLimit);
    UpDown1 = Named(new QSpinBox(this), "UpDown1");
    UpDown1->setRange(50, 100);
    UpDown1->setSingleStep(5);
    UpDown1->setValue(100);
    UpDown1->setWrapping(false);
    for (QWidget* factor : std::initializer_list<QWidget*>{edtNormalizeFactor, UpDown1})
        factor->setAccessibleName(chkbNormalizeVolume->text());
    connect(UpDown1, &QSpinBox::valueChanged, this,
            [this](int value) { edtNormalizeFactor->setText(QString::number(value)); });
    chkbNormalizeVolume->hide();
    edtNormalizeFactor->hide();
    UpDown1->hide();

    chkbPlaySound = Named(new QCheckBox(QStringLiteral("Play a sound when conversion done"), this), "chkbPlaySound");
    chkbPromptCheckOption = Named(
        new QCheckBox(QStringLiteral("Prompt check options when begin conversion process"), this),
        "chkbPromptCheckOption");

    Bevel1 = Named(new QFrame(this), "Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    Button1 = Named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    Button1->setDefault(true);
    Button2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
    btnHelp = Named(new QPushButton(QStringLiteral("&Help"), this), "btnHelp");
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(Button1);
    buttonRow->addWidget(Button2);
    buttonRow->addWidget(btnHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(GroupBox);
    layout->addWidget(Label1);
    layout->addLayout(favoriteRow);
    layout->addWidget(chkbOverwritePrompt);
    layout->addWidget(chkbShowErrorMessage);
    layout->addWidget(chkbPlaySound);
    layout->addWidget(chkbPromptCheckOption);
    layout->addStretch();
    layout->addWidget(Bevel1);
    layout->addLayout(buttonRow);
    setFixedSize(sizeHint().expandedTo(Scaled(QSize(377, 348), font())));

    connect(rabSameInputFolder, &QRadioButton::clicked, this,
            [this] { RunCommand([this] { rabSpecifyOutputFolderClick(); }); });
    connect(rabSpecifyOutputFolder, &QRadioButton::clicked, this,
            [this] { RunCommand([this] { rabSpecifyOutputFolderClick(); }); });
    connect(btnOutFolderBrows, &QPushButton::clicked, this,
            [this] { RunCommand([this] { btnOutFolderBrowsClick(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { RunCommand([this] { Button3Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &TConfigForm::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { RunCommand([this] { btnHelpClick(); }); });
}

void TConfigForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TConfigForm::FormShow()
{
    LoadControls();
}

void TConfigForm::LoadControls()
{
    rabSameInputFolder->setChecked(!Config->SpecifyOutputFolder);
    rabSpecifyOutputFolder->setChecked(Config->SpecifyOutputFolder);
    SetFieldText(edtOutputFolder, Config->OutputFolder, FolderFieldLimit);
    SetFieldText(edtFavoriteBrowsFolder, Config->FavoriteBrowsFolder, FolderFieldLimit);
    chkbOpenOutputFolder->setChecked(Config->OpenOutputFolder);
    chkbOpenOutputFolder->setEnabled(rabSpecifyOutputFolder->isChecked());
    chkbNormalizeVolume->setChecked(Config->NormalizeVolume);
    SetFieldText(edtNormalizeFactor, QString::number(Config->NormalizeFactor), FactorFieldLimit);
    chkbOverwritePrompt->setChecked(Config->OverwritePrompt);
    chkbShowErrorMessage->setChecked(Config->ShowErrorMessage);
    chkbPlaySound->setChecked(Config->PlaySound);
    chkbPromptCheckOption->setChecked(Config->PromptCheckOption);
}

void TConfigForm::StoreControls()
{
    const int32_t factor = std::clamp(WholeNumber(edtNormalizeFactor->text()), 0, 100);
    Config->SpecifyOutputFolder = rabSpecifyOutputFolder->isChecked();
    Config->OutputFolder = edtOutputFolder->text().trimmed();
    Config->FavoriteBrowsFolder = edtFavoriteBrowsFolder->text().trimmed();
    Config->OpenOutputFolder = chkbOpenOutputFolder->isChecked();
    Config->NormalizeVolume = chkbNormalizeVolume->isChecked();
    Config->NormalizeFactor = factor;
    Config->OverwritePrompt = chkbOverwritePrompt->isChecked();
    Config->ShowErrorMessage = chkbShowErrorMessage->isChecked();
    Config->PlaySound = chkbPlaySound->isChecked();
    Config->PromptCheckOption = chkbPromptCheckOption->isChecked();
}

void TConfigForm::rabSpecifyOutputFolderClick()
{
    rabSpecifyOutputFolder->setChecked(!rabSameInputFolder->isChecked());
    chkbOpenOutputFolder->setEnabled(rabSpecifyOutputFolder->isChecked());
}

void TConfigForm::Button1Click()
{
    const FolderCheck folder = PrepareTypedOutputFolder(
        edtOutputFolder->text(),
        [this](const QString& question) {
            return msgbox::show(this, question, msgbox::ConfirmationCaption, msgbox::Icon::Question,
                                msgbox::Buttons::OkCancel)
                != msgbox::mrCancel;
        },
        [this](const QString& failure) {
            msgbox::show(this, failure, msgbox::ErrorCaption, msgbox::Icon::Error);
            edtOutputFolder->setFocus();
        });
    if (folder != FolderCheck::Ready)
        return;
    WholeNumber(edtNormalizeFactor->text()); // reports a bad number and keeps the dialog open
    StoreControls();
    done(msgbox::mrOk);
}

void TConfigForm::btnOutFolderBrowsClick()
{
    SetFieldText(edtOutputFolder, SelectDirectory(this, edtOutputFolder->text()), FolderFieldLimit);
}

void TConfigForm::Button3Click()
{
    SetFieldText(edtFavoriteBrowsFolder, SelectDirectory(this, edtFavoriteBrowsFolder->text()), FolderFieldLimit);
}

void TConfigForm::btnHelpClick()
{
    Application::HelpCommand(Application::HELP_CONTEXT, 1);
}

void TConfigForm::reject()
{
    done(msgbox::mrCancel);
}

void TConfigForm::done(int result)
{
    RunCommand([this] { StoreControls(); });
    QDialog::done(result);
}
