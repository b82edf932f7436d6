#pragma once
// The one maker of test media: WAVE files from sox's synth, MPEG streams from them by lame (or
// ffmpeg for Layer II) after fixed recipes, and the streams of the corpus in testdata/mpeg-corpus. Every tool runs
// as a process of its own with its arguments as given, never through a shell.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a tool to its end with `input` on its standard input; exitCode -1 when it can't start or crashes.
ToolResult runTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   const QByteArray& input = {});

// "sox -n -r rate -c channels [-b bits] [-t wavpcm] path synth seconds <synth> <effects>".
struct WaveRecipe {
    int rate = 44100;
    int channels = 2;
    int bits = 16; // 0: what sox takes for the synth
    double seconds = 1;
    QStringList synth = {QStringLiteral("sine"), QStringLiteral("440")};
    QStringList effects;  // after the synth, for example {"vol", "0.5"}
    bool plainPcm = true; // format tag 1 at any sample size ("-t wavpcm")
};
// Writes the wave file and returns its path; a failing sox fails the test.
QString makeWave(const QString& path, const WaveRecipe& recipe);
// Encodes `wave` with "lame --quiet <options>" into `mp3` and returns its path; a failing lame fails
// the test.
QString encodeMp3(const QString& wave, const QString& mp3, const QStringList& lameOptions);
// Both: the source wave beside the stream, as `mp3` + ".wav".
QString makeMp3(const QString& mp3, const WaveRecipe& source,
                const QStringList& lameOptions = {QStringLiteral("-b"), QStringLiteral("128")});

struct StreamRecipe {
    const char* name;
    WaveRecipe source;
    QStringList encoder; // the tool and its arguments, {in} and {out} for the files
};
// The recipes: CBR, VBR with a Xing/LAME header, mono, MPEG 2, MPEG 2.5, Layer II, ID3v2-tagged.
const std::vector<StreamRecipe>& streamRecipes();
const StreamRecipe& recipe(const std::string& name);
// Makes the stream of `recipe` as <folder>/<name>.mp3 and returns its path; throws when a tool fails.
std::string makeStream(const StreamRecipe& recipe, const std::string& folder);

// Every file of the corpus folder (MPEG_CORPUS_DIR), the illegal streams (ILL*) included.
std::vector<std::string> corpusFiles();
