#include "acm/LameCodecDriver.h"

#include "acm/LameCodecStream.h"
#include "acm/Layer3DecodeStream.h"
#include "acm/Layer3FormatChoice.h"
#include "acm/Layer3FormatList.h"
#include "settings/RegistryAccess.h"

#include <lame/lame.h>

namespace {

const QString CodecLongName = QStringLiteral("Quenby MPEG Layer-3 ACM Audio Codec");

} // namespace

LameCodecDriver::LameCodecDriver(int edition)
    : edition_(edition)
{
}

AcmDriverDetails LameCodecDriver::details() const
{
    // The edition is added to the first product id: edition 2 gives 0x0130 + 2 = 0x0132.
    return AcmDriverDetails{
        CodecManufacturerId,
        static_cast<std::uint16_t>(CodecFirstProductId + edition_),
        QStringLiteral("Quenby Layer-3"),
        CodecLongName,
        QStringLiteral("Copyright (C) Quenby"),
        QStringLiteral("Layer-3 encoding by LAME, under the GNU LGPL version 2 or later; "
                       "decoding by libmpg123, under the GNU LGPL version 2.1."),
    };
}

QString LameCodecDriver::aboutText() const
{
    // Edition 4 lies past the end of EditionNames, so its number is shown in place of a name.
    const QString edition = edition_ < static_cast<int>(EditionNames.size())
                              ? QString::fromLatin1(EditionNames[static_cast<std::size_t>(edition_)])
                              : QStringLiteral("%1").arg(edition_);
    // A single arg() call fills the four places in one pass, so a percent sign inside an inserted
    // text is not taken for another place.
    return QStringLiteral("%1\nEdition: %2\n\nLayer-3 encoding by LAME %3 (%4),\n"
                          "used under the GNU Lesser General Public License, version 2 or later.\n"
                          "Layer-3 decoding by libmpg123 (https://www.mpg123.de/),\n"
                          "used under the GNU Lesser General Public License, version 2.1.")
        .arg(CodecLongName, edition, QString::fromLatin1(get_lame_version()), QString::fromLatin1(get_lame_url()));
}

AcmDriverAbout LameCodecDriver::about() const
{
    return AcmDriverAbout{QStringLiteral("About ") + CodecLongName, aboutText()};
}

std::uint32_t LameCodecDriver::maxFormatSize() const
{
    return MpegLayer3Format::Size;
}

std::vector<AcmOfferedFormat> LameCodecDriver::convertibleFormats(std::span<const std::uint8_t> source,
                                                                  std::uint16_t formatTag) const
{
    std::vector<AcmOfferedFormat> offers;
    const auto pcm = WaveFormat::fromBytes(source);
    if (formatTag != WaveFormatTagMpegLayer3 || !pcm)
        return offers;
    for (const auto& choice : offeredLayer3Formats(*pcm)) {
        const auto bytes = choice.format.toBytes();
        offers.push_back({{bytes.begin(), bytes.end()}, choice.description});
    }
    return offers;
}

namespace {

// The two directions the codec converts, told by the formats.
std::optional<std::pair<WaveFormat, MpegLayer3Format>> encoding(std::span<const std::uint8_t> source,
                                                                std::span<const std::uint8_t> destination)
{
    const auto pcm = WaveFormat::fromBytes(source);
    const auto layer3 = MpegLayer3Format::fromBytes(destination);
    if (!pcm || !layer3 || pcm->formatTag != WaveFormatTagPcm)
        return std::nullopt;
    return std::pair{*pcm, *layer3};
}

std::optional<WaveFormat> decoding(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination)
{
    const auto layer3 = MpegLayer3Format::fromBytes(source);
    const auto pcm = WaveFormat::fromBytes(destination);
    if (!layer3 || !pcm)
        return std::nullopt;
    // The destination has to match the one PCM format the source decodes to, so no rate, channel
    // or sample size conversion is on offer. A 44,100 Hz stereo source asks for 16-bit PCM with
    // block align 4 and 176,400 bytes a second.
    const auto decoded = decodedPcmFor(*layer3);
    return decoded && *decoded == *pcm ? decoded : std::nullopt;
}

} // namespace

bool LameCodecDriver::supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const
{
    if (decoding(source, destination))
        return true;
    const auto pair = encoding(source, destination);
    // encoderFor sets up a real encoder, which is dropped again at once. LAME itself has to accept
    // the pair, so this answer costs a full LAME setup.
    return pair && encoderFor(pair->first, pair->second);
}

std::vector<std::uint8_t> LameCodecDriver::suggestFormat(std::span<const std::uint8_t> source,
                                                         std::uint16_t formatTag) const
{
    const auto layer3 = MpegLayer3Format::fromBytes(source);
    // Only decoding has a single natural target. For a PCM source the result is empty, and
    // convertibleFormats lists the choices instead.
    const auto decoded = layer3 && formatTag == WaveFormatTagPcm ? decodedPcmFor(*layer3) : std::nullopt;
    if (!decoded)
        return {};
    const auto bytes = decoded->toBytes();
    return {bytes.begin(), bytes.end()};
}

std::unique_ptr<AcmCodecStream> LameCodecDriver::openStream(std::span<const std::uint8_t> source,
                                                            std::span<const std::uint8_t> destination)
{
    if (const auto pcm = decoding(source, destination)) {
        // The decoder is created only now, so a pair that supports() accepts can still end in a
        // null stream.
        auto decoder = Mpg123Decoder::create(pcm->samplesPerSec, pcm->channels);
        return decoder ? std::make_unique<Layer3DecodeStream>(*pcm, std::move(decoder)) : nullptr;
    }
    const auto pair = encoding(source, destination);
    auto encoder = pair ? encoderFor(pair->first, pair->second) : nullptr;
    // The stream takes over the encoder and keeps the PCM format, by which it splits and widens
    // the source bytes.
    return encoder ? std::make_unique<LameCodecStream>(pair->first, std::move(encoder)) : nullptr;
}

std::shared_ptr<AcmDriver> installedLayer3Codec()
{
    int edition = DefaultCodecEdition;
    RegistryAccess settings;
    if (settings.openKey(QString::fromLatin1(CodecSettingsKey), false)) {
        const auto stored = settings.readInteger(QString::fromLatin1(CodecEditionValue));
        // A stored 7 or -1 fails the test and leaves edition 2 in place. aboutText() uses the
        // edition as an index, so it must not be negative.
        if (stored && *stored >= 0 && *stored < CodecEditionCount)
            edition = *stored;
    }
    return std::make_shared<LameCodecDriver>(edition);
}
