#pragma once
// Fixtures and checks for the encoder's tests: wave files made with sox (MediaFixtures.h) and
// espeak-ng, hand-made RIFF files, decoding with ffmpeg and mpg123, and an engine driver that
// records what it is told.

#include "engine/EngineInterfaces.h"
#include "engine/Layer3Encoder.h"
#include "testing/FileBytes.h"
#include "testing/MediaFixtures.h"
#include "testing/WaveCheck.h"

#include <QByteArray>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A plain PCM wave file (format tag 1 at any sample size) from sox's synth effect, for example
// {"sine", "440"} or {"whitenoise"}, 3 dB below full scale.
QString makeWave(const QTemporaryDir& dir, const QString& name, int rate, int channels, int bits, double seconds,
                 const QStringList& synth = {QStringLiteral("sine"), QStringLiteral("440")});
// Speech by espeak-ng, converted to the given PCM format.
QString makeSpeech(const QTemporaryDir& dir, const QString& name, int rate, int channels, int bits);


struct Chunk {
    Chunk(QByteArray id, QByteArray data, std::optional<std::uint32_t> statedSize = std::nullopt)
        : id(std::move(id))
        , data(std::move(data))
        , statedSize(statedSize)
    {
    }
    QByteArray id;
    QByteArray data;
    std::optional<std::uint32_t> statedSize; // when the header claims another size than the data's
};
// A RIFF file of `formType` with the chunks in order, each padded to an even length.
QByteArray riffFile(const QByteArray& formType, const std::vector<Chunk>& chunks);
QByteArray pcmFmt(int rate, int channels, int bits, int tag = 1);

struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
    std::size_t frames() const { return channels ? samples.size() / std::size_t(channels) : 0; }
};
// Decodes a Layer-3 file (raw or in RIFF) to 16-bit PCM with the named tool.
std::optional<Decoded> decodeWithFfmpeg(const QString& path);
std::optional<Decoded> decodeWithMpg123(const QString& path);
// The input as 16-bit PCM at the given rate and channel count (sox resamples and mixes down).
std::optional<Decoded> referenceOf(const QString& wavePath, int rate, int channels);
// Signal-to-noise ratio of `decoded` against `reference`, at the lag (up to `maxLag` frames) that fits best.
double signalToNoiseDb(const Decoded& reference, const Decoded& decoded, int maxLag);

// Drives an engine as the main dialog would and records what it is told.
class EngineDriver : public EncoderMessageSink, public EncoderProgressBar, public EncoderNotificationTarget {
public:
    explicit EngineDriver(CLayer3Encoder& engine);
    ~EngineDriver() override;

    void ShowMessage(int messageId, const QString& text) override;
    void SetRange(int minimum, int maximum) override;
    void SetPosition(int position) override;
    void Notify(unsigned message) override;

    // Runs the event loop until the end of the next run is notified; false after `timeoutMs`.
    bool WaitForEnd(int timeoutMs = 120000);

    std::vector<int> messages;   // ids in order
    std::vector<QString> events; // "message 105", "finished 1066" in order
    bool offMainThread = false;  // a call came on another thread than the main one
    int rangeMaximum = -1;
    int highestPosition = 0;
    int lastPosition = -1;
    std::function<void(int)> onPosition;
    std::function<void(int)> onMessage; // while the message is up

private:
    void Record(const QString& event);

    CLayer3Encoder& engine_;
    int finished_ = 0;
    int awaited_ = 0; // ends that WaitForEnd has returned for
    QEventLoop* loop_ = nullptr;
};

// The bytes of a file's RIFF wave output at the offsets the output format fixes.
struct RiffOutput {
    std::uint32_t riffSize = 0;
    QByteArray format; // the 32 bytes of "fmt "
    std::uint32_t factValue = 0;
    std::uint32_t dataSize = 0;
    QByteArray data;
    QByteArray tail; // what follows the data: the pad byte
};
// Checks the fixed layout (ids and sizes at their offsets) and returns the values; fails the test otherwise.
std::optional<RiffOutput> parseRiffOutput(const QByteArray& file);
