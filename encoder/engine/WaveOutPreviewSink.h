#pragma once
// The preview's sink of the program: the wave output (waveout/WaveOut.h), which decodes the
// Layer-3 stream with an installed codec and plays it on the default sound device.

#include "engine/PreviewSink.h"

#include <memory>

class WaveOut;

class WaveOutPreviewSink final : public PreviewSink {
public:
    WaveOutPreviewSink();
    ~WaveOutPreviewSink() override;
    WaveOutPreviewSink(const WaveOutPreviewSink&) = delete;
    WaveOutPreviewSink& operator=(const WaveOutPreviewSink&) = delete;

    bool Open(const FormatRecord& format) override;
    void Play(std::span<const std::uint8_t> bytes) override;
    void Stop() override;

private:
    std::unique_ptr<WaveOut> m_output;
};
