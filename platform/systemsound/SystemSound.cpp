#include "systemsound/SystemSound.h"

#include "audio/AudioOutput.h"

#include <QtEndian>
#include <cmath>
#include <numbers>

namespace {

constexpr int Rate = 44100;
constexpr int DurationMs = 180;
constexpr int FadeMs = 10;
constexpr double Frequency = 4700;
constexpr double Level = 0.35;

// A short tone, faded in and out so that it doesn't click.
QByteArray defaultSound()
{
    const int frames = Rate * DurationMs / 1000;
    const int fade = Rate * FadeMs / 1000;
    QByteArray pcm(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const double envelope = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        const double value = Level * envelope * std::sin(2 * std::numbers::pi * Frequency * i / Rate);
        qToLittleEndian<qint16>(static_cast<qint16>(std::lround(value * 32767)), pcm.data() + 2 * i);
    }
    return pcm;
}

} // namespace

namespace systemsound {

void MessageBeep(unsigned /*type*/)
{
    static const QByteArray sound = defaultSound();
    try {
        playBufferAsync(pcm16Format(Rate, 1), sound);
    } catch (const AudioError&) {
        // No device: the beep is simply not heard.
    }
}

} // namespace systemsound
