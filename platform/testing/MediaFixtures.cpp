#include "testing/MediaFixtures.h"

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

ToolResult runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                   const QByteArray& input)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(30000)) {
        result.err = process.errorString().toUtf8();
        return result;
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(300000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

namespace {

// The order matters to sox: options before the path describe the output file, and what follows the
// path is the effect chain, with synth first.
QStringList soxArguments(const QString& path, const WaveRecipe& recipe)
{
    QStringList arguments = {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(recipe.rate),
                             QStringLiteral("-c"), QString::number(recipe.channels)};
    // Zero leaves the option out, and sox picks the sample size itself.
    if (recipe.bits)
        arguments += {QStringLiteral("-b"), QString::number(recipe.bits)};
    if (recipe.plainPcm)
        arguments += {QStringLiteral("-t"), QStringLiteral("wavpcm")};
    arguments += {path, QStringLiteral("synth"), QString::number(recipe.seconds)};
    return arguments + recipe.synth + recipe.effects;
}

bool succeeded(const QString& program, const ToolResult& result)
{
    if (result.exitCode == 0)
        return true;
    // Records the failure with the tool's own message but doesn't end the test.
    ADD_FAILURE() << program.toStdString() << ": " << result.err.toStdString();
    return false;
}

} // namespace

QString makeWave(const QString& path, const WaveRecipe& recipe)
{
    succeeded(QStringLiteral("sox"), runTool(QStringLiteral("sox"), soxArguments(path, recipe)));
    return path;
}

QString encodeMp3(const QString& wave, const QString& mp3, const QStringList& lameOptions)
{
    succeeded(QStringLiteral("lame"), runTool(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")}
                                                                          + lameOptions + QStringList{wave, mp3}));
    return mp3;
}

QString makeMp3(const QString& mp3, const WaveRecipe& source, const QStringList& lameOptions)
{
    // The suffix is added to the full name: "a.mp3" is made from "a.mp3.wav", and the source stays
    // there.
    return encodeMp3(makeWave(mp3 + QStringLiteral(".wav"), source), mp3, lameOptions);
}

const std::vector<StreamRecipe>& streamRecipes()
{
    // Splits at each single space, so a recipe's argument can't contain one, and a doubled space
    // would give an empty argument.
    const auto words = [](const char* text) { return QString::fromLatin1(text).split(u' '); };
    // The 0 and the false leave out both -b and -t when the sox arguments are built.
    const auto music = [&](int rate, int channels, double seconds, const char* synth) {
        // sox's own sample size and header, as the streams were first made.
        return WaveRecipe{rate, channels, 0, seconds, words(synth), words("vol 0.5"), false};
    };
    // Music-like sources: chords with a little noise, so that the encoders work for their bits.
    static const std::vector<StreamRecipe> recipes = {
        {"cbr", music(44100, 2, 4, "sine 440 sine 660 pinknoise"), words("lame --quiet -b 128 {in} {out}")},
        {"vbr", music(44100, 2, 4, "sine 330 sine 880 pinknoise"), words("lame --quiet -V 2 {in} {out}")},
        {"mono", music(44100, 1, 3, "sine 500 pinknoise"), words("lame --quiet -m m -b 96 {in} {out}")},
        {"mpeg2", music(22050, 2, 3, "sine 300 sine 450"), words("lame --quiet -b 64 {in} {out}")},
        {"mpeg25", music(11025, 1, 3, "sine 200 pinknoise"), words("lame --quiet -b 32 {in} {out}")},
        {"layer2", music(48000, 2, 3, "sine 440 pinknoise"),
         words("ffmpeg -loglevel error -y -i {in} -c:a mp2 -b:a 192k -f mp2 {out}")},
        {"id3v2", music(44100, 2, 2, "sine 700"),
         words("lame --quiet -b 160 --add-id3v2 --tt Title --ta Artist {in} {out}")},
    };
    return recipes;
}

const StreamRecipe& recipe(const std::string& name)
{
    const auto& recipes = streamRecipes();
    const auto found = std::find_if(recipes.begin(), recipes.end(), [&](const auto& r) { return name == r.name; });
    if (found == recipes.end())
        throw std::invalid_argument("no recipe " + name);
    // Refers into the static list, so it stays valid after the call.
    return *found;
}

std::string makeStream(const StreamRecipe& recipe, const std::string& folder)
{
    const QString base = QString::fromStdString(folder) + u'/' + QString::fromLatin1(recipe.name);
    const QString source = base + QStringLiteral("-source.wav");
    const QString stream = base + QStringLiteral(".mp3");
    // A copy, because the shared recipe must keep its {in} and {out} for the next call.
    QStringList encode = recipe.encoder;
    // The paths go in after the command was split into words, so a folder with spaces stays one
    // argument.
    encode.replaceInStrings(QStringLiteral("{in}"), source);
    encode.replaceInStrings(QStringLiteral("{out}"), stream);
    // Takes the tool's name off the front: "lame --quiet -b 128 {in} {out}" leaves five arguments
    // for lame.
    const QString encoder = encode.takeFirst();
    // The encoder runs only if sox succeeded, since otherwise it would have no source to read.
    if (runTool(QStringLiteral("sox"), soxArguments(source, recipe.source)).exitCode != 0
        || runTool(encoder, encode).exitCode != 0)
        throw std::runtime_error(std::string("cannot make the stream ") + recipe.name);
    return stream.toStdString();
}

std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MPEG_CORPUS_DIR)) {
        const auto name = entry.path().filename().string();
        // The corpus folder also holds its licence and readme, which aren't streams.
        if (entry.is_regular_file() && name != "LICENSE" && name != "README.md")
            files.push_back(entry.path().string());
    }
    // Directories are listed in no fixed order; sorting gives the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}
