#include "cli/InfoCommand.h"

#include "console/OptionParser.h"
#include "filelist/FileEntryReader.h"
#include "filelist/MpegInfoText.h"
#include "reader/Kelpie.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

const QString InfoOption = QStringLiteral("--info");

const char InfoUsage[] = "Usage: brisko --info [--json] [--] FILE...\n";

struct InfoRequest {
    QStringList files;
    bool json = false;
    bool help = false;
};

std::optional<InfoRequest> ParseArguments(const QStringList& arguments, QString& error)
{
    console::OptionParser parser;
    parser.addFlag(QStringLiteral("json"));
    parser.addFlag(QStringLiteral("help"), 'h');
    if (!parser.parse(arguments.mid(1))) {
        error = parser.error();
        return std::nullopt;
    }
    InfoRequest request;
    request.help = parser.isSet(QStringLiteral("help"));
    request.json = parser.isSet(QStringLiteral("json"));
    request.files = parser.names();
    if (request.files.contains(QStringLiteral("-")))
        error = QStringLiteral("Standard input can't be read: name the file (./- for a file named -).");
    else if (request.files.isEmpty() && !request.help)
        error = QStringLiteral("No file named.");
    if (!error.isEmpty())
        return std::nullopt;
    return request;
}

} // namespace

std::optional<int> RunInfoCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.isEmpty() || arguments.first() != InfoOption)
        return std::nullopt;
    QString error;
    const std::optional<InfoRequest> request = ParseArguments(arguments, error);
    if (!request) {
        err << "brisko: " << error << '\n' << InfoUsage;
        err.flush();
        return 2;
    }
    if (request->help) {
        out << InfoUsage;
        out.flush();
        return 0;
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
