#pragma once
// Our MPEG Layer-3 codec driver: PCM to Layer-3 with libmp3lame, and Layer-3 to 16-bit PCM of the
// same rate and channels with libmpg123. It identifies itself by our maker id and one of five
// consecutive product ids, one per edition.

#include "acm/AcmDriver.h"

#include <array>
#include <cstdint>

inline constexpr std::uint16_t CodecManufacturerId = 0x5142;
inline constexpr std::uint16_t CodecFirstProductId = 0x0130;
inline constexpr int CodecEditionCount = 5; // product ids CodecFirstProductId to CodecFirstProductId + 4
// Names of the editions 0 to 3; edition 4 has none.
inline constexpr std::array<const char*, 4> EditionNames = {"Lite", "Standard", "Professional", "Studio"};
inline constexpr int DefaultCodecEdition = 2;

// The codec's own setting: the edition it installs as, 0 to 4 (others mean the default).
inline constexpr auto CodecSettingsKey = "Software\\Quenby\\Layer-3 Codec\\Settings";
inline constexpr auto CodecEditionValue = "Edition";

class LameCodecDriver : public AcmDriver {
public:
    explicit LameCodecDriver(int edition = DefaultCodecEdition);

    AcmDriverDetails details() const override;
    AcmDriverAbout about() const override;
    std::uint32_t maxFormatSize() const override;
    std::vector<AcmOfferedFormat> convertibleFormats(std::span<const std::uint8_t> source,
                                                     std::uint16_t formatTag) const override;
    bool supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const override;
    std::vector<std::uint8_t> suggestFormat(std::span<const std::uint8_t> source,
                                            std::uint16_t formatTag) const override;
    std::unique_ptr<AcmCodecStream> openStream(std::span<const std::uint8_t> source,
                                               std::span<const std::uint8_t> destination) override;

    // "Quenby MPEG Layer-3 ACM Audio Codec", its edition and the encoding library with its licence.
    QString aboutText() const;

private:
    int edition_;
};

// The driver as the manager installs it, in the edition its setting names.
std::shared_ptr<AcmDriver> installedLayer3Codec();
