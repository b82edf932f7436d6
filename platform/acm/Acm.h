#pragma once
// The audio compression manager: the installed codec drivers, the formats they can convert to and
// conversion streams, with the operations and flags of the classic manager interface. Handles are
// ids into the manager's tables, so a stale or foreign handle is refused rather than followed.
// Every operation may be called from any thread.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class AcmDriver;

// The window a driver's own boxes are shown over: the caller's (the main dialog's, say). The driver
// says what; the window shows it and returns once it has been closed.
class AcmDriverWindow {
public:
    virtual ~AcmDriverWindow() = default;
    virtual void showInformation(const QString& caption, const QString& text) = 0;
};

enum class AcmResult {
    Ok,
    InvalidHandle,
    InvalidFlag,
    InvalidParam,
    NotPossible, // the drivers can't do what was asked (an unsupported format pair, for example)
    Unprepared,  // a conversion header that was not prepared for the stream
    Busy,        // a header that is still prepared when the stream closes
};

template <typename Tag>
struct AcmHandle {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const AcmHandle&) const = default;
};
using AcmDriverId = AcmHandle<struct AcmDriverIdTag>;         // an installed driver
using AcmDriverHandle = AcmHandle<struct AcmDriverHandleTag>; // an opened driver
using AcmStreamHandle = AcmHandle<struct AcmStreamHandleTag>; // a conversion stream

inline constexpr unsigned ACMDM_DRIVER_ABOUT = 0x600B;
inline constexpr unsigned ACM_METRIC_MAX_SIZE_FORMAT = 50;
inline constexpr std::uint32_t ACM_FORMATENUMF_CONVERT = 0x00100000;
inline constexpr std::uint32_t ACM_FORMATSUGGESTF_WFORMATTAG = 0x00010000;
inline constexpr std::uint32_t ACM_STREAMOPENF_QUERY = 0x00000001;
inline constexpr std::uint32_t ACM_STREAMOPENF_NONREALTIME = 0x00000004;
inline constexpr std::uint32_t ACM_STREAMSIZEF_SOURCE = 0x00000000;
inline constexpr std::uint32_t ACM_STREAMCONVERTF_BLOCKALIGN = 0x00000004;
inline constexpr std::uint32_t ACM_STREAMCONVERTF_END = 0x00000020;

inline constexpr std::uint32_t ACMSTREAMHEADER_STATUSF_PREPARED = 0x00020000;

struct AcmDriverDetails {
    std::uint16_t manufacturerId = 0;
    std::uint16_t productId = 0;
    QString shortName;
    QString longName;
    QString copyright;
    QString licensing;
};

inline constexpr std::size_t AcmFormatDescriptionSize = 128;

// One format of an enumeration. The caller lends the format buffer; the manager writes each offered
// format into it (zero-filled behind the format) together with its tag and description.
struct AcmFormatDetails {
    std::uint32_t formatIndex = 0; // the format's index among its driver's offers
    std::uint32_t formatTag = 0;   // the tag to enumerate; then the offered format's tag
    std::uint8_t* format = nullptr;
    std::uint32_t formatSize = 0;                             // size of the buffer at `format`
    std::array<char, AcmFormatDescriptionSize> description{}; // zero-ended
};

// A conversion header: the caller's source and destination buffers and what a conversion used of them.
struct AcmStreamHeader {
    std::uint32_t status = 0;
    std::uint8_t* source = nullptr;
    std::uint32_t sourceLength = 0;
    std::uint32_t sourceLengthUsed = 0;
    std::uint8_t* destination = nullptr;
    std::uint32_t destinationLength = 0;
    std::uint32_t destinationLengthUsed = 0;
    // Set by acmStreamPrepareHeader: the lengths may shrink for a conversion but never grow past these.
    std::uint32_t preparedSourceLength = 0;
    std::uint32_t preparedDestinationLength = 0;
};

// Drivers: installed ones in priority order. The callback returns false to stop the enumeration.
AcmResult acmDriverEnum(const std::function<bool(AcmDriverId)>& callback);
AcmResult acmDriverDetails(AcmDriverId id, AcmDriverDetails& details);
AcmResult acmDriverOpen(AcmDriverHandle& handle, AcmDriverId id);
// ACMDM_DRIVER_ABOUT: the driver shows its about box through `window` and returns once it is closed.
AcmResult acmDriverMessage(AcmDriverHandle handle, unsigned message, AcmDriverWindow& window);
AcmResult acmDriverClose(AcmDriverHandle handle);

enum class AcmDriverPosition { First, Last };
// Installs a driver (tests install fakes); the manager starts with our Layer-3 codec installed.
AcmDriverId acmDriverAdd(std::shared_ptr<AcmDriver> driver, AcmDriverPosition position);
AcmResult acmDriverRemove(AcmDriverId id);

// ACM_METRIC_MAX_SIZE_FORMAT over all installed drivers, in bytes.
AcmResult acmMetrics(unsigned metric, std::uint32_t& value);

// ACM_FORMATENUMF_CONVERT: the buffer of `details` holds a source format; every installed driver
// offers the formats of `details.formatTag` it can convert that source to, one callback each.
// The callback returns false to stop.
AcmResult acmFormatEnum(AcmFormatDetails& details, const std::function<bool(AcmDriverId, AcmFormatDetails&)>& callback,
                        std::uint32_t flags);

// ACM_FORMATSUGGESTF_WFORMATTAG: `destination` starts with the tag of the format wanted; the first
// installed driver that can convert `source` to a format of that tag writes it there (zero-filled
// behind it). NotPossible when no driver can; InvalidParam when the format doesn't fit.
AcmResult acmFormatSuggest(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                           std::uint32_t flags);

// Formats are given in their byte layout (WaveFormat.h). The installed drivers are asked in turn
// whether they convert the pair; the first that does serves the stream. With ACM_STREAMOPENF_QUERY
// only the question is asked and no stream is opened.
AcmResult acmStreamOpen(AcmStreamHandle& stream, std::span<const std::uint8_t> source,
                        std::span<const std::uint8_t> destination, std::uint32_t flags);
// ACM_STREAMSIZEF_SOURCE: the most destination bytes `sourceBytes` source bytes can give.
AcmResult acmStreamSize(AcmStreamHandle stream, std::uint32_t sourceBytes, std::uint32_t& destinationBytes,
                        std::uint32_t flags);
AcmResult acmStreamPrepareHeader(AcmStreamHandle stream, AcmStreamHeader& header);
// ACM_STREAMCONVERTF_BLOCKALIGN converts whole source blocks only; ACM_STREAMCONVERTF_END marks the
// end of the source: the codec gives out what it still holds, and nothing once it is empty.
AcmResult acmStreamConvert(AcmStreamHandle stream, AcmStreamHeader& header, std::uint32_t flags);
// What a stream has given out so far, for the file that keeps it.
struct AcmStreamTally {
    // The sample frames (at the output's rate) that the output decodes to, the codec's delay and
    // padding not counted: those that went in, once the stream has ended.
    std::uint64_t sampleFrames = 0;
    // The frame that leads the output in a file, of one size from the stream's opening on: written
    // first, and again in its place once the stream has ended (or was left). Our Layer-3 codec's is
    // an Info frame with the frames and bytes given out and the encoder's delay and padding, so
    // that decoders trim them.
    std::vector<std::uint8_t> infoFrame;
};
// NotPossible for a codec that keeps no tally.
AcmResult acmStreamTally(AcmStreamHandle stream, AcmStreamTally& tally);
AcmResult acmStreamUnprepareHeader(AcmStreamHandle stream, AcmStreamHeader& header);
AcmResult acmStreamClose(AcmStreamHandle stream);
