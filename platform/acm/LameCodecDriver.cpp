#include "acm/LameCodecDriver.h"

#include "acm/LameCodecStream.h"
#include "acm/Layer3FormatChoice.h"
#include "ui/MessageBox.h"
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
    return AcmDriverDetails{
        CodecManufacturerId,
        static_cast<std::uint16_t>(CodecFirstProductId + edition_),
        QStringLiteral("Quenby Layer-3"),
        CodecLongName,
        QStringLiteral("Copyright (C) Quenby"),
        QStringLiteral("Layer-3 encoding by LAME, under the GNU LGPL version 2 or later."),
    };
}

QString LameCodecDriver::aboutText() const
{
    const QString edition = edition_ < static_cast<int>(EditionNames.size())
        ? QString::fromLatin1(EditionNames[static_cast<std::size_t>(edition_)])
        : QStringLiteral("%1").arg(edition_);
    return QStringLiteral("%1\nEdition: %2\n\nLayer-3 encoding by LAME %3 (%4),\n"
                          "used under the GNU Lesser General Public License, version 2 or later.")
        .arg(CodecLongName, edition, QString::fromLatin1(get_lame_version()), QString::fromLatin1(get_lame_url()));
}

void LameCodecDriver::showAbout(QWidget* parent)
{
    msgbox::show(parent, aboutText(), QStringLiteral("About ") + CodecLongName, msgbox::Icon::Information);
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
    for (const auto& choice : layer3FormatsFor(*pcm)) {
        const auto bytes = choice.format.toBytes();
        offers.push_back({{bytes.begin(), bytes.end()}, choice.description});
    }
    return offers;
}

std::unique_ptr<AcmCodecStream> LameCodecDriver::openStream(std::span<const std::uint8_t> source,
                                                           std::span<const std::uint8_t> destination)
{
    const auto pcm = WaveFormat::fromBytes(source);
    const auto layer3 = MpegLayer3Format::fromBytes(destination);
    if (!pcm || !layer3)
        return nullptr;
    auto encoder = encoderFor(*pcm, *layer3);
    if (!encoder)
        return nullptr;
    return std::make_unique<LameCodecStream>(*pcm, std::move(encoder));
}

std::shared_ptr<AcmDriver> installedLayer3Codec()
{
    int edition = DefaultCodecEdition;
    RegistryAccess settings;
    if (settings.openKey(QString::fromLatin1(CodecSettingsKey), false)) {
        const auto stored = settings.readInteger(QString::fromLatin1(CodecEditionValue));
        if (stored && *stored >= 0 && *stored < CodecEditionCount)
            edition = *stored;
    }
    return std::make_shared<LameCodecDriver>(edition);
}
