#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>

QString makeWave(const QTemporaryDir& dir, const QString& name, int rate, int channels, int bits, double seconds,
                 const QStringList& synth)
{
    // Some headroom, so that no sample clips.
    return makeWave(dir.filePath(name),
                    {rate, channels, bits, seconds, synth, {QStringLiteral("gain"), QStringLiteral("-3")}, true});
}

// The speech is made in two steps, as espeak-ng writes at a rate of its own and sox then converts
// it to the one asked for. Failures use EXPECT because ASSERT can't be used in a function that
// returns a value.
QString makeSpeech(const QTemporaryDir& dir, const QString& name, int rate, int channels, int bits)
{
    const QString spoken = dir.filePath(name + QStringLiteral(".espeak.wav"));
    auto result = runTool(QStringLiteral("espeak-ng"),
                          {QStringLiteral("-w"), spoken,
                           QStringLiteral("The quick brown fox jumps over the lazy dog, twice, and then rests.")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString path = dir.filePath(name);
    // The "wavpcm" type keeps the header plain. For 24 bits sox would otherwise write an
    // extensible wave, which the engine refuses.
    result = runTool(QStringLiteral("sox"), {spoken, QStringLiteral("-r"), QString::number(rate), QStringLiteral("-c"),
                                             QString::number(channels), QStringLiteral("-b"), QString::number(bits),
                                             QStringLiteral("-t"), QStringLiteral("wavpcm"), path});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return path;
}


namespace {

QByteArray le32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le16(std::uint16_t value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Does not check the range. Callers make sure first that four bytes are there.
std::uint32_t le32At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

// 16-bit samples from raw little-endian bytes.
std::vector<std::int16_t> samplesOf(const QByteArray& raw)
{
    // Halving drops an odd last byte: 5 bytes give 2 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(raw.size() / 2));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<std::int16_t>(raw.constData() + 2 * i);
    return samples;
}

} // namespace

QByteArray riffFile(const QByteArray& formType, const std::vector<Chunk>& chunks)
{
    // The form type is part of the contents because the RIFF size counts its 4 bytes.
    QByteArray contents = formType;
    for (const Chunk& chunk : chunks) {
        // A stated size replaces the real one in the chunk's header only. The padding and the RIFF
        // size below still follow the bytes really present, so a test can make a single header
        // claim too much.
        contents += chunk.id + le32(chunk.statedSize.value_or(static_cast<std::uint32_t>(chunk.data.size())));
        contents += chunk.data;
        if (chunk.data.size() % 2)
            contents += '\0';
    }
    return QByteArray("RIFF") + le32(static_cast<std::uint32_t>(contents.size())) + contents;
}

QByteArray pcmFmt(int rate, int channels, int bits, int tag)
{
    // Bytes per frame, from which the byte rate follows: 2 channels of 16 bits give 4, and at
    // 44100 Hz 176400 bytes a second. The fields add up to the 16 bytes of a plain format chunk.
    const int align = channels * bits / 8;
    return le16(static_cast<std::uint16_t>(tag)) + le16(static_cast<std::uint16_t>(channels))
         + le32(static_cast<std::uint32_t>(rate)) + le32(static_cast<std::uint32_t>(rate * align))
         + le16(static_cast<std::uint16_t>(align)) + le16(static_cast<std::uint16_t>(bits));
}

namespace {

// Expects 16-bit samples, which the callers' tools produce, and does not look at the bit depth. A
// channel count still at 0 means that no usable "fmt " was found, as with a missing file, and
// gives nullopt.
std::optional<Decoded> decodedWave(const QString& wavePath)
{
    const QByteArray file = readAll(wavePath);
    Decoded decoded;
    for (const WalkedChunk& chunk : WalkRiff(file)) {
        if (chunk.id == "fmt " && chunk.data.size() >= 16) {
            decoded.channels = qFromLittleEndian<std::uint16_t>(chunk.data.constData() + 2);
            decoded.rate = static_cast<int>(le32At(chunk.data, 4));
        } else if (chunk.id == "data") {
            decoded.samples = samplesOf(chunk.data);
        }
    }
    if (decoded.channels == 0)
        return std::nullopt;
    return decoded;
}

} // namespace

std::optional<Decoded> decodeWithFfmpeg(const QString& path)
{
    const QString out = path + QStringLiteral(".ffmpeg.wav");
    // "-y" lets a second decode of the same output replace the first; ffmpeg would otherwise
    // refuse or ask.
    const auto result = runTool(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                 QStringLiteral("-i"), path, QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), out});
    if (result.exitCode != 0) {
        ADD_FAILURE() << "ffmpeg: " << result.err.toStdString();
        return std::nullopt;
    }
    return decodedWave(out);
}

std::optional<Decoded> decodeWithMpg123(const QString& path)
{
    const QString out = path + QStringLiteral(".mpg123.wav");
    const auto result = runTool(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-w"), out, path});
    if (result.exitCode != 0) {
        ADD_FAILURE() << "mpg123: " << result.err.toStdString();
        return std::nullopt;
    }
    return decodedWave(out);
}

// Converts the original with sox to the encoder's rate and channels, so that what remains between
// the two is the codec's work and not a difference in format.
std::optional<Decoded> referenceOf(const QString& wavePath, int rate, int channels)
{
    const QString out = wavePath + QStringLiteral(".reference.wav");
    const auto result = runTool(QStringLiteral("sox"),
                                {wavePath, QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-r"),
                                 QString::number(rate), QStringLiteral("-c"), QString::number(channels),
                                 QStringLiteral("-t"), QStringLiteral("wavpcm"), out});
    if (result.exitCode != 0) {
        ADD_FAILURE() << "sox: " << result.err.toStdString();
        return std::nullopt;
    }
    return decodedWave(out);
}

namespace {

// Mean squared difference per sample, and the reference's power, over `frames` frames from `first`.
std::pair<double, double> errorAt(const Decoded& reference, const Decoded& decoded, std::size_t first,
                                  std::size_t frames, std::size_t lag)
{
    const std::size_t channels = std::size_t(reference.channels);
    double signal = 0, noise = 0;
    for (std::size_t i = first * channels; i < (first + frames) * channels; ++i) {
        const double s = reference.samples[i];
        // The decoded sound is taken to run `lag` frames late, so frame 100 of the reference is
        // compared with frame 100 + lag. The caller keeps both indexes in range.
        const double e = s - decoded.samples[i + lag * channels];
        signal += s * s;
        noise += e * e;
    }
    // Both are sums over the same samples, the signal first. Their ratio therefore needs no
    // division by the count, and noise sums for windows of equal size can be compared as they are.
    return {signal, noise};
}

} // namespace

double signalToNoiseDb(const Decoded& reference, const Decoded& decoded, int maxLag)
{
    const std::size_t lags = std::size_t(maxLag);
    // With at least four times the longest lag, trimming both ends leaves something to measure,
    // and the middle window stays inside both signals at any lag tried. The -100 falls below any
    // limit the tests set.
    if (reference.channels != decoded.channels || reference.frames() < 4 * lags
        || decoded.frames() < reference.frames())
        return -100;
    // The lag that fits a window in the middle best, then the whole signal at that lag, away from its ends.
    const std::size_t middle = reference.frames() / 2;
    // Limited because the window is gone through once for each lag.
    const std::size_t window = std::min<std::size_t>(8192, reference.frames() / 4);
    std::size_t bestLag = 0;
    // Negative means that no lag has been tried yet, as a sum of squares can't be. On a tie the
    // smaller lag stays.
    double leastNoise = -1;
    for (std::size_t lag = 0; lag <= lags; ++lag) {
        const double noise = errorAt(reference, decoded, middle - window / 2, window, lag).second;
        if (leastNoise < 0 || noise < leastNoise) {
            leastNoise = noise;
            bestLag = lag;
        }
    }
    // Leaves out `lags` frames at both ends, where the codec starts up and runs out. With 132300
    // reference and 134000 decoded frames, a best lag of 1105 and a limit of 2210, it is 132300 -
    // 4420 = 127880 frames.
    const std::size_t frames = std::min(reference.frames(), decoded.frames() - bestLag) - 2 * lags;
    const auto [signal, noise] = errorAt(reference, decoded, lags, frames, bestLag);
    // Noise at a hundredth of the signal's power gives 20 dB. An exact match would divide by zero
    // and counts as 100.
    return noise > 0 ? 10 * std::log10(signal / noise) : 100.0;
}

EngineDriver::EngineDriver(CLayer3Encoder& engine)
    : engine_(engine)
{
    engine.SetMessageSink(this);
    engine.SetProgressBar(this);
    // The number comes back through Notify, which is why the tests look for "finished 1066".
    engine.SetNotificationTarget(this, 1066);
}

// The engine must outlive the driver, and would be left with dangling pointers without this. An
// earlier driver is not put back.
EngineDriver::~EngineDriver()
{
    engine_.SetMessageSink(nullptr);
    engine_.SetProgressBar(nullptr);
    engine_.SetNotificationTarget(nullptr, 0);
}

void EngineDriver::Record(const QString& event)
{
    // Any call from a worker thread sets the flag for good, so a test can ask once at the end.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        offMainThread = true;
    events.push_back(event);
}

void EngineDriver::ShowMessage(int messageId, const QString& text)
{
    EXPECT_FALSE(text.isEmpty()) << messageId;
    // Recorded before the callback runs, so that onMessage finds its own message as the last
    // event.
    messages.push_back(messageId);
    Record(QStringLiteral("message %1").arg(messageId));
    if (onMessage)
        onMessage(messageId);
}

void EngineDriver::SetRange(int minimum, int maximum)
{
    EXPECT_EQ(minimum, 0);
    rangeMaximum = maximum;
    Record(QStringLiteral("range %1").arg(maximum));
}

void EngineDriver::SetPosition(int position)
{
    // Repeats the thread check because positions are not recorded as events: their number varies
    // and would spoil checks on the exact sequence.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        offMainThread = true;
    lastPosition = position;
    highestPosition = std::max(highestPosition, position);
    if (onPosition)
        onPosition(position);
}

void EngineDriver::Notify(unsigned message)
{
    // Counted even when nobody waits yet, so an end that comes before WaitForEnd is not lost.
    ++finished_;
    Record(QStringLiteral("finished %1").arg(message));
    if (loop_)
        loop_->quit();
}

bool EngineDriver::WaitForEnd(int timeoutMs)
{
    // Compares ends seen with ends already waited for. With one end notified and none awaited it
    // skips the loop and returns at once.
    if (finished_ == awaited_) {
        QEventLoop loop;
        loop_ = &loop;
        // The loop is the timer's context, so a timer still pending when the end comes first is
        // dropped together with the loop.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop is a local object; a later Notify must not reach it.
        loop_ = nullptr;
    }
    // Still equal means that the time ran out. The count stays as it was, so a late end satisfies
    // the next wait.
    if (finished_ == awaited_)
        return false;
    ++awaited_;
    return true;
}

std::optional<RiffOutput> parseRiffOutput(const QByteArray& file)
{
    // The fixed part is 12 bytes of RIFF header, 8 + 32 of "fmt ", 8 + 4 of "fact" and 8 of data
    // header, which makes 72. This check also keeps the reads below in range.
    if (file.size() < 72) {
        ADD_FAILURE() << "a RIFF output of " << file.size() << " bytes";
        return std::nullopt;
    }
    const bool ids = file.mid(0, 4) == "RIFF" && file.mid(8, 4) == "WAVE" && file.mid(12, 4) == "fmt "
                  && file.mid(52, 4) == "fact" && file.mid(64, 4) == "data";
    const bool sizes = le32At(file, 16) == 32 && le32At(file, 56) == 4;
    if (!ids || !sizes) {
        ADD_FAILURE() << "ids or fixed sizes out of place: " << file.left(72).toHex().toStdString();
        return std::nullopt;
    }
    RiffOutput output;
    output.riffSize = le32At(file, 4);
    output.format = file.mid(20, 32);
    output.factValue = le32At(file, 60);
    output.dataSize = le32At(file, 68);
    output.data = file.mid(72, output.dataSize);
    // Everything behind the stated data, so stray bytes show up here as well as the pad. If the
    // stated size goes past the end of the file, `data` comes out shorter and the tail is empty.
    output.tail = file.mid(72 + qsizetype(output.dataSize));
    return output;
}
