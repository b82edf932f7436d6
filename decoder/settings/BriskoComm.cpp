#include "settings/BriskoComm.h"

#include "settings/ProductInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <variant>

std::unique_ptr<TConfig> Config;

namespace {

const QString Section = QStringLiteral("1.1");

// The user's music folder with a trailing separator; the home folder where there is none. The
// desktop names a music folder whether or not it exists: one that doesn't would leave the default
// output folder without a parent to create it in.
QString MusicFolder()
{
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty() || !QFileInfo(music).isDir())
        music = QDir::homePath();
    return QDir::toNativeSeparators(music + u'/');
}

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Spelled out for compilers without C++20's deduction for aggregates (clang before 17).
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace

// The stored values, in the order in which they are read and written.
const std::array<TConfig::StoredField, 11> TConfig::StoredFields = {{
    {"SpecifyOutputFolder", &TConfig::SpecifyOutputFolder},
    {"OpenOutputFolder", &TConfig::OpenOutputFolder},
    {"OutputFolder", &TConfig::OutputFolder},
    {"FavoriteBrowsFolder", &TConfig::FavoriteBrowsFolder},
    {"NormalizeVolume", &TConfig::NormalizeVolume},
    {"NormalizeFactor", &TConfig::NormalizeFactor},
    {"OverwritePrompt", &TConfig::OverwritePrompt},
    {"ShowErrorMessage", &TConfig::ShowErrorMessage},
    {"PlaySound", &TConfig::PlaySound},
    {"PromptCheckOption", &TConfig::PromptCheckOption},
    {"LastOpenFolder", &TConfig::LastOpenFolder},
}};

TConfig::TConfig()
{
    RegSet.SetRootKind(1);
    RegSet.SetCompanyName(QString::fromUtf8(product::MakerName));
    RegSet.SetProductName(QString::fromUtf8(product::ProductName));
    RegSet.SetUseCompanyKey(true);
    RegSet.CreateKeys = true;

    // The other fields start at their defaults where they are declared.
    OutputFolder = MusicFolder() + QStringLiteral("Wave files") + QDir::separator();
    FavoriteBrowsFolder = MusicFolder();
}

bool TConfig::Load()
{
    for (const auto& field : StoredFields) {
        const QString name = QString::fromLatin1(field.name);
        std::visit(Overloaded{
                       [&](bool TConfig::*m) { this->*m = RegSet.ReadBool(Section, name, this->*m); },
                       [&](int32_t TConfig::*m) { this->*m = RegSet.ReadInteger(Section, name, this->*m); },
                       [&](QString TConfig::*m) { this->*m = RegSet.ReadString(Section, name, this->*m); },
                   },
                   field.member);
    }
    return true;
}

bool TConfig::Save()
{
    for (const auto& field : StoredFields) {
        const QString name = QString::fromLatin1(field.name);
        std::visit(Overloaded{
                       [&](bool TConfig::*m) { RegSet.WriteBool(Section, name, this->*m); },
                       [&](int32_t TConfig::*m) { RegSet.WriteInteger(Section, name, this->*m); },
                       [&](QString TConfig::*m) { RegSet.WriteString(Section, name, this->*m); },
                   },
                   field.member);
    }
    return true;
}

void TConfig::Assign(const TConfig& source)
{
    SpecifyOutputFolder = source.SpecifyOutputFolder;
    OpenOutputFolder = source.OpenOutputFolder;
    OutputFolder = source.OutputFolder;
    FavoriteBrowsFolder = source.FavoriteBrowsFolder;
    NormalizeVolume = source.NormalizeVolume;
    NormalizeFactor = source.NormalizeFactor;
    OverwritePrompt = source.OverwritePrompt;
    ShowErrorMessage = source.ShowErrorMessage;
    PlaySound = source.PlaySound;
    PromptCheckOption = source.PromptCheckOption;
}
