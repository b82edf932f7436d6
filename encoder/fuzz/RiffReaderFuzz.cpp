// Fuzz target: the input as the wave file Orvello opens: the RIFF chunks and the format checks and,
// for a plain PCM wave, the Layer-3 formats the codec offers for it; and the same bytes through the
// platform's reader of what a wave file says of itself ("RIFF" and "RF64" forms).

#include "engine/EngineInterfaces.h"
#include "engine/Layer3Encoder.h"
#include "engine/StringTable.h"

#include "fuzz/FuzzSupport.h"
#include "riff/Source.h"
#include "riff/WaveFacts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class MessageRecorder : public EncoderMessageSink {
public:
    void ShowMessage(int messageId, const QString&) override { messages.push_back(messageId); }
    std::vector<int> messages;
};

} // namespace

// The codec reads its edition from the settings: they are kept in the fuzzer's own folder.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::KeepSettingsInFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzing::WriteInput(QStringLiteral("input.wav"), {data, size});
    CLayer3Encoder engine;
    MessageRecorder recorder;
    engine.SetMessageSink(&recorder);

    const bool checked = engine.OpenInput(path, true);
    FUZZ_CHECK(recorder.messages.empty()); // a check shows nothing
    const bool opened = engine.OpenInput(path);
    FUZZ_CHECK(opened == checked);
    if (opened) {
        FUZZ_CHECK(recorder.messages.empty());
        FUZZ_CHECK(engine.InputFormat().formatTag == WaveFormatTagPcm);
        FUZZ_CHECK(engine.DataOffset() <= size);
        for (int i = 0; i < engine.FormatCount(); ++i)
            engine.FormatName(i);
        for (const int preset : {engine.LowestRateFormat(), engine.ModemFormat(), engine.IsdnFormat()})
            FUZZ_CHECK(engine.FormatCount() == 0 || (preset >= 0 && preset < engine.FormatCount()));
        FUZZ_CHECK(engine.ReopenInput());
    } else {
        FUZZ_CHECK(recorder.messages.size() == 1);
        const int message = recorder.messages.front();
        FUZZ_CHECK(message == IdsCorruptInput || message == IdsNotPlainPcm);
    }
    engine.SetMessageSink(nullptr);

    riff::BytesSource source({reinterpret_cast<const char*>(data), size});
    const riff::WaveFacts facts = riff::readWaveFacts(source);
    FUZZ_CHECK(facts.fileLength == size);
    FUZZ_CHECK(facts.format.size() <= 64);
    FUZZ_CHECK(!facts.hasData || (facts.dataOffset <= size && facts.dataBytesInFile <= size - facts.dataOffset));
    FUZZ_CHECK(!facts.sizesAgree() || facts.dataSize <= size - facts.dataOffset);
    return 0;
}
