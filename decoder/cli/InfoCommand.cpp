#include "cli/InfoCommand.h"

#include "filelist/FileEntryReader.h"
#include "filelist/MpegInfoText.h"
#include "reader/Kelpie.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

const QString InfoOption = QStringLiteral("--info");

struct InfoRequest {
    QStringList files;
    bool json = false;
};

std::optional<InfoRequest> ParseArguments(const QStringList& arguments)
{
    InfoRequest request;
    QStringList& files = request.files;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == u"--json") {
            request.json = true;
        } else if (!optionsEnded && argument.startsWith(u'-') && argument != u"-") {
            return std::nullopt;
        } else {
            files.append(argument);
        }
    }
    if (files.isEmpty())
        return std::nullopt;
    return request;
}

} // namespace

std::optional<int> RunInfoCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.isEmpty() || arguments.first() != InfoOption)
        return std::nullopt;
    const std::optional<InfoRequest> request = ParseArguments(arguments);
    if (!request) {
        err << "Usage: brisko --info [--json] [--] FILE...\n";
        err.flush();
        return 2;
    }
    TMPEGAudio reader;
    int status = 0;
    for (const QString& file : request->files) {
        const QString path = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
        const TFileParam entry = ReadFileEntry(reader, path);
        if (entry.Status != 0)
            status = 1;
        if (request->json) {
            out << QString::fromUtf8(QJsonDocument(MpegInfoJson(path, entry)).toJson(QJsonDocument::Compact)) << '\n';
            continue;
        }
        out << path << '\n';
        for (const QString& line : MpegInfoLines(entry))
            out << line << '\n';
        out << '\n';
    }
    out.flush();
    return status;
}
