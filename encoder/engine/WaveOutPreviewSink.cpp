#include "engine/WaveOutPreviewSink.h"

#include "waveout/WaveOut.h"

WaveOutPreviewSink::WaveOutPreviewSink()
    : m_output(std::make_unique<WaveOut>())
{
}

WaveOutPreviewSink::~WaveOutPreviewSink() = default;

bool WaveOutPreviewSink::Open(const FormatRecord& format)
{
    return m_output->open(format.format) == WaveOutResult::Ok;
}

void WaveOutPreviewSink::Play(std::span<const std::uint8_t> bytes)
{
    m_output->write(bytes);
}

void WaveOutPreviewSink::Stop()
{
    m_output->reset();
    m_output->close();
}
