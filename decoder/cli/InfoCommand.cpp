/*
 * Prints the information lines of the files named after the option. FileArguments tells file names
 * from options; RunInfoCommand then reads the files in order with a single reader and writes a
 * block for each. An empty result means that the arguments belong to some other command, not that
 * something failed.
 */
#include "cli/InfoCommand.h"

#include "filelist/FileEntryReader.h"
#include "reader/Kelpie.h"
#include "filelist/MpegInfoText.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString InfoOption = QStringLiteral("--info");

std::optional<QStringList> FileArguments(const QStringList& arguments)
{
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        // Once optionsEnded is set, a second "--" is itself taken as a file name.
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(u'-') && argument != u"-") {
            return std::nullopt;
        } else {
            files.append(argument);
        }
    }
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

} // namespace

std::optional<int> RunInfoCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.isEmpty() || arguments.first() != InfoOption)
        return std::nullopt;
    const std::optional<QStringList> files = FileArguments(arguments);
    if (!files) {
        err << "Usage: brisko --info [--] FILE...\n";
        err.flush();
        return 2;
    }
    TMPEGAudio reader;
    int status = 0;
    for (const QString& file : *files) {
        const QString path = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
        const TFileParam entry = ReadFileEntry(reader, path);
        // One file that fails sets the status of the whole command, but the files after it are
        // still printed.
        if (entry.Status != 0)
            status = 1;
        out << path << '\n';
        for (const QString& line : MpegInfoLines(entry))
            out << line << '\n';
        out << '\n';
    }
    out.flush();
    return status;
}
