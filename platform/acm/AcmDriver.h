#pragma once
// What a codec driver gives the compression manager. Our Layer-3 codec is one; tests install fakes.
// The manager finds the driver for a conversion by asking each installed one about the formats.

#include "acm/Acm.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct AcmOfferedFormat {
    std::vector<std::uint8_t> format; // in its byte layout
    std::string description;          // at most AcmFormatDescriptionSize - 1 bytes are kept
};

class AcmCodecStream {
public:
    virtual ~AcmCodecStream() = default;
    // The most destination bytes that `sourceBytes` source bytes can give, with the end's flush.
    virtual std::uint32_t destinationSizeFor(std::uint32_t sourceBytes) const = 0;
    // Converts from header.source (sourceLength bytes) into header.destination and sets the used
    // lengths; flags as for acmStreamConvert.
    virtual AcmResult convert(AcmStreamHeader& header, std::uint32_t flags) = 0;
    // What the stream has given out so far (see acmStreamTally); none for a codec that keeps no tally.
    virtual std::optional<AcmStreamTally> tally() const { return std::nullopt; }
};

// What a driver's about box says.
struct AcmDriverAbout {
    QString caption;
    QString text;
};

// The about box of an opened driver; nothing for a handle that is not open.
std::optional<AcmDriverAbout> acmDriverAbout(AcmDriverHandle handle);

class AcmDriver {
public:
    virtual ~AcmDriver() = default;
    virtual AcmDriverDetails details() const = 0;
    virtual AcmDriverAbout about() const = 0;
    virtual std::uint32_t maxFormatSize() const = 0;
    // The formats of `formatTag` that `source` (a format in its byte layout) can be converted to.
    virtual std::vector<AcmOfferedFormat> convertibleFormats(std::span<const std::uint8_t> source,
                                                             std::uint16_t formatTag) const = 0;
    // Whether this driver converts `source` to `destination` (formats in their byte layout).
    virtual bool supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const = 0;
    // The format of `formatTag` this driver would convert `source` to; empty when there is none.
    virtual std::vector<std::uint8_t> suggestFormat(std::span<const std::uint8_t> source,
                                                    std::uint16_t formatTag) const = 0;
    // Asked only for a pair the driver supports; empty when the stream can't be made after all.
    virtual std::unique_ptr<AcmCodecStream> openStream(std::span<const std::uint8_t> source,
                                                       std::span<const std::uint8_t> destination) = 0;
};
