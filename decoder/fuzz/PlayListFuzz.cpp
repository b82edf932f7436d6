// Fuzz target: the input as an M3U and as a PLS playlist in a folder that holds a few MPEG audio
// files, expanded as the file list expands playlists; its text through the profile-file parser and
// each of its lines as a playlist entry.

#include "filelist/FileNameRules.h"
#include "filelist/PlayList.h"
#include "filelist/PlayListText.h"
#include "filelist/ProfileFile.h"

#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

namespace {

// Files that entries can name: relative, in a subfolder, with a space, in other letter cases.
QString PlayListFolder()
{
    static const QString folder = [] {
        const QString root = fuzzing::Folder();
        QDir(root).mkpath(QStringLiteral("Sub Dir"));
        for (const char* name : {"a.mp3", "Sub Dir/b.MP2", "c.mp1", "d.wav", "e.m3u"})
            fuzzing::WriteInput(QString::fromLatin1(name), {});
        return root + u'/';
    }();
    return folder;
}

} // namespace

// An entry holding a zero character makes Qt warn "Broken filename passed to function" on every
// file test; the warnings would bury the fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = PlayListFolder();
    const std::span<const std::uint8_t> bytes(data, size);
    const QStringList lists = {fuzzing::WriteInput(QStringLiteral("list.m3u"), bytes),
                               fuzzing::WriteInput(QStringLiteral("list.pls"), bytes)};
    for (const QString& path : ExpandPlayLists(lists))
        FUZZ_CHECK(IsMpegFile(path) && QFileInfo(path).isFile());

    const QString text = DecodePlayListText(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const ProfileFile profile(text);
    const QString section = QStringLiteral("playlist");
    for (const auto& [key, value] : profile.sectionValues(section)) {
        const std::optional<QString> found = profile.value(section, key);
        FUZZ_CHECK(found.has_value());
        profile.readInteger(section, key, 0);
        FUZZ_CHECK(profile.readString(section, key, QStringLiteral("-")) == *found);
    }
    for (const QString& line : SplitLines(text)) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        CompletePlayListEntry(folder, line);
    }
    return 0;
}
