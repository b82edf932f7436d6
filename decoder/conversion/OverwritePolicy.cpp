#include "conversion/OverwritePolicy.h"

#include "files/FileNames.h"
#include "files/ReplacingFile.h"
#include "ui/ModalResult.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>

namespace {

// A file in the sense of the overwrite question: folders don't count.
bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// The file a path names, links followed; none when it doesn't exist.
std::optional<std::pair<quint64, quint64>> FileIdentity(const QString& path)
{
    struct stat status {};
    if (::stat(files::nativePath(path).c_str(), &status) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(quint64(status.st_dev), quint64(status.st_ino));
}

} // namespace

OverwritePolicy::OverwritePolicy(const std::vector<TFileParam*>& entries, ConversionView& view, bool& overwritePrompt)
    : View(view)
    , OverwritePrompt(overwritePrompt)
{
    for (const TFileParam* entry : entries)
        if (const auto identity = FileIdentity(entry->FullPath))
            Inputs.insert(*identity);
}

OverwritePolicy::Decision OverwritePolicy::Decide(const TFileParam& entry)
{
    if (const auto earlier = WrittenWaves.find(files::pathKey(entry.WaveFile)); earlier != WrittenWaves.end())
        return {Decision::Refuse, " '" + entry.WaveFile + "' is the wave file of '" + earlier->second->FullPath
                                      + "' in this run, '" + entry.FullPath + "' can not be converted to it!"};
    if (FileExists(entry.WaveFile)) {
        const auto wave = FileIdentity(entry.WaveFile);
        if (wave && wave == FileIdentity(entry.FullPath))
            return {Decision::Refuse, " '" + entry.WaveFile + "' is the MPEG file itself, it can not be overwritten!"};
        if (wave && Inputs.contains(*wave))
            return {Decision::Refuse, " '" + entry.WaveFile + "' is an MPEG file of this run, '" + entry.FullPath
                                          + "' can not be converted to it!"};
        if (OverwritePrompt) {
            const int answer = AskOverwrite(entry.WaveFile);
            LastAnswer = answer;
            if (answer == msgbox::mrCancel)
                return {Decision::Cancel, {}};
            if (answer != msgbox::mrYes && answer != msgbox::mrYesToAll)
                return {Decision::Skip, {}};
        }
    }
    if (!CanWriteFile(entry.WaveFile))
        return {Decision::Refuse,
                " '" + entry.WaveFile
                    + "' can not be create, please checks whether the file in uses by other applications!"};
    return {Decision::Write, {}};
}

void OverwritePolicy::Written(const TFileParam& entry)
{
    WrittenWaves.emplace(files::pathKey(entry.WaveFile), &entry);
}

int OverwritePolicy::AskOverwrite(const QString& waveFile)
{
    if (LastAnswer == msgbox::mrYesToAll || LastAnswer == msgbox::mrNoToAll)
        return LastAnswer;
    const OverwriteReply reply = View.AskOverwrite(waveFile);
    OverwritePrompt = !reply.alwaysOverwrite;
    return reply.answer;
}

bool OverwritePolicy::CanWriteFile(const QString& path)
{
    // Another writer of this wave file (a second run, say) holds it until it has closed it; so
    // does another program that has it locked.
    if (ReplacingFile::InUse(files::nativePath(path)))
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    if (!info.isFile())
        return true; // a device or a pipe (standard output) has nothing to keep: the output tells
    // Append: the test must not truncate what is there.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}
