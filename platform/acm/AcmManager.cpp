// The manager's tables: installed drivers, opened drivers and streams, behind one lock. Drivers and
// streams are called outside the lock, kept alive by shared ownership while a call runs.

#include "acm/Acm.h"
#include "acm/AcmDriver.h"
#include "acm/LameCodecDriver.h"
#include "acm/WaveFormat.h"

#include <QtEndian>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace {

// A stream as the table holds it: the shared codec, and how many headers are prepared on it. The
// count is what lets closeStream refuse with Busy while a header is still in use.
struct StreamEntry {
    std::shared_ptr<AcmCodecStream> codec;
    int preparedHeaders = 0;
};

// Owns the three tables and hands out copies or shared pointers, not references into them. Each
// method takes the lock for its own lookup or change and releases it on return, so the acm
// functions below can call a driver or a callback with the lock free. The mutex isn't recursive: a
// method that called another locking method here would deadlock.
class Manager {
public:
    static Manager& instance()
    {
        // Built on first use; the language makes this initialization happen once even when several
        // threads arrive together.
        static Manager manager;
        return manager;
    }

    // Returns a copy of the list. Callers loop over this snapshot, so a callback may add or remove
    // drivers without a deadlock or a broken iterator; such changes show up in the next
    // enumeration. The copied pointers keep a removed driver alive until the loop ends.
    std::vector<std::pair<AcmDriverId, std::shared_ptr<AcmDriver>>> drivers()
    {
        std::lock_guard lock(mutex_);
        return drivers_;
    }

    std::shared_ptr<AcmDriver> driver(AcmDriverId id)
    {
        std::lock_guard lock(mutex_);
        const auto it = std::ranges::find(drivers_, id, &decltype(drivers_)::value_type::first);
        return it == drivers_.end() ? nullptr : it->second;
    }

    // List order is priority order, so inserting at the front makes the new driver the first to be
    // asked, ahead of the built-in codec. The id is independent of the position and doesn't change
    // when others are inserted.
    AcmDriverId add(std::shared_ptr<AcmDriver> driver, AcmDriverPosition position)
    {
        std::lock_guard lock(mutex_);
        const AcmDriverId id{nextId_++};
        const auto where = position == AcmDriverPosition::First ? drivers_.begin() : drivers_.end();
        drivers_.insert(where, {id, std::move(driver)});
        return id;
    }

    // Takes the driver out of the installed list alone. Entries in openDrivers_ and streams_ hold
    // their own shared pointers and stay until they are closed.
    bool remove(AcmDriverId id)
    {
        std::lock_guard lock(mutex_);
        return std::erase_if(drivers_, [id](const auto& entry) { return entry.first == id; }) > 0;
    }

    // Each open gets a handle of its own, so opening one driver twice gives two handles that are
    // closed separately.
    AcmDriverHandle openDriver(std::shared_ptr<AcmDriver> driver)
    {
        std::lock_guard lock(mutex_);
        const AcmDriverHandle handle{nextId_++};
        openDrivers_[handle.value] = std::move(driver);
        return handle;
    }

    std::shared_ptr<AcmDriver> openedDriver(AcmDriverHandle handle)
    {
        std::lock_guard lock(mutex_);
        const auto it = openDrivers_.find(handle.value);
        return it == openDrivers_.end() ? nullptr : it->second;
    }

    bool closeDriver(AcmDriverHandle handle)
    {
        std::lock_guard lock(mutex_);
        return openDrivers_.erase(handle.value) > 0;
    }

    AcmStreamHandle addStream(std::unique_ptr<AcmCodecStream> codec)
    {
        std::lock_guard lock(mutex_);
        const AcmStreamHandle handle{nextId_++};
        // The unique pointer becomes a shared one here, so that stream() can lend the codec to a
        // running call while the table keeps its own reference.
        streams_[handle.value] = StreamEntry{std::move(codec)};
        return handle;
    }

    // The returned pointer keeps the codec alive for the caller's whole call, even if another
    // thread closes the stream meanwhile. Null means an unknown or closed handle.
    std::shared_ptr<AcmCodecStream> stream(AcmStreamHandle handle)
    {
        std::lock_guard lock(mutex_);
        const auto it = streams_.find(handle.value);
        return it == streams_.end() ? nullptr : it->second.codec;
    }

    // Counts the stream's prepared headers; false for an unknown stream.
    bool changePrepared(AcmStreamHandle handle, int change)
    {
        std::lock_guard lock(mutex_);
        const auto it = streams_.find(handle.value);
        if (it == streams_.end())
            return false;
        it->second.preparedHeaders += change;
        return true;
    }

    AcmResult closeStream(AcmStreamHandle handle)
    {
        std::lock_guard lock(mutex_);
        const auto it = streams_.find(handle.value);
        if (it == streams_.end())
            return AcmResult::InvalidHandle;
        // An entry with prepared headers stays in the table, so the caller can still unprepare
        // them and then close again.
        if (it->second.preparedHeaders > 0)
            return AcmResult::Busy;
        streams_.erase(it);
        return AcmResult::Ok;
    }

private:
    Manager() { drivers_.push_back({AcmDriverId{nextId_++}, installedLayer3Codec()}); }

    std::mutex mutex_;
    // One counter serves drivers, opened drivers and streams, so a number given to one kind isn't
    // also given to another: with the built-in codec as 1, opening it gives 2 and a stream opened
    // next gives 3. It starts at 1 because 0 is the empty handle.
    std::uint32_t nextId_ = 1;
    std::vector<std::pair<AcmDriverId, std::shared_ptr<AcmDriver>>> drivers_;
    std::map<std::uint32_t, std::shared_ptr<AcmDriver>> openDrivers_;
    std::map<std::uint32_t, StreamEntry> streams_;
};

// The format at the start of `buffer`: its header and the extra bytes it announces.
std::optional<std::span<const std::uint8_t>> formatIn(std::span<const std::uint8_t> buffer)
{
    const auto header = WaveFormat::fromBytes(buffer);
    // The announced extra size comes from the caller's bytes, so it is checked against the buffer
    // before the span is cut. Bytes behind the format are dropped: a header announcing 12 extra
    // bytes gives Size + 12 bytes, however large the buffer is.
    if (!header || WaveFormat::Size + header->extraSize > buffer.size())
        return std::nullopt;
    return buffer.first(WaveFormat::Size + header->extraSize);
}

} // namespace

AcmResult acmDriverEnum(const std::function<bool(AcmDriverId)>& callback)
{
    for (const auto& [id, driver] : Manager::instance().drivers())
        if (!callback(id))
            break;
    return AcmResult::Ok;
}

AcmResult acmDriverDetails(AcmDriverId id, AcmDriverDetails& details)
{
    const auto driver = Manager::instance().driver(id);
    if (!driver)
        return AcmResult::InvalidHandle;
    details = driver->details();
    return AcmResult::Ok;
}

AcmResult acmDriverOpen(AcmDriverHandle& handle, AcmDriverId id)
{
    auto driver = Manager::instance().driver(id);
    if (!driver)
        return AcmResult::InvalidHandle;
    handle = Manager::instance().openDriver(std::move(driver));
    return AcmResult::Ok;
}

std::optional<AcmDriverAbout> acmDriverAbout(AcmDriverHandle handle)
{
    const auto driver = Manager::instance().openedDriver(handle);
    if (!driver)
        return std::nullopt;
    return driver->about();
}

AcmResult acmDriverMessage(AcmDriverHandle handle, unsigned message, AcmDriverWindow& window)
{
    const std::optional<AcmDriverAbout> about = acmDriverAbout(handle);
    if (!about)
        return AcmResult::InvalidHandle;
    if (message != ACMDM_DRIVER_ABOUT)
        return AcmResult::NotPossible;
    window.showInformation(about->caption, about->text);
    return AcmResult::Ok;
}

AcmResult acmDriverClose(AcmDriverHandle handle)
{
    return Manager::instance().closeDriver(handle) ? AcmResult::Ok : AcmResult::InvalidHandle;
}

AcmDriverId acmDriverAdd(std::shared_ptr<AcmDriver> driver, AcmDriverPosition position)
{
    // A null driver is not installed and gives the empty id, so the loops over the installed
    // drivers needn't test for null.
    return driver ? Manager::instance().add(std::move(driver), position) : AcmDriverId{};
}

AcmResult acmDriverRemove(AcmDriverId id)
{
    return Manager::instance().remove(id) ? AcmResult::Ok : AcmResult::InvalidHandle;
}

AcmResult acmMetrics(unsigned metric, std::uint32_t& value)
{
    if (metric != ACM_METRIC_MAX_SIZE_FORMAT)
        return AcmResult::NotPossible;
    // Starts at the bare header size, which is the answer when no driver is installed or none
    // reports more.
    value = WaveFormat::Size;
    for (const auto& [id, driver] : Manager::instance().drivers())
        value = std::max(value, driver->maxFormatSize());
    return AcmResult::Ok;
}

AcmResult acmFormatEnum(AcmFormatDetails& details, const std::function<bool(AcmDriverId, AcmFormatDetails&)>& callback,
                        std::uint32_t flags)
{
    if (flags != ACM_FORMATENUMF_CONVERT)
        return AcmResult::InvalidFlag;
    if (!details.format)
        return AcmResult::InvalidParam;
    const std::span buffer(details.format, details.formatSize);
    const auto sourceBytes = formatIn(buffer);
    if (!sourceBytes)
        return AcmResult::InvalidParam;
    // The buffer is overwritten by the offers, so the source is kept apart.
    const std::vector<std::uint8_t> source(sourceBytes->begin(), sourceBytes->end());
    // Taken before the loop, because details.formatTag is overwritten with each offer's tag and
    // the later drivers must still be asked for the original one. The cast keeps the low 16 bits.
    const auto tag = static_cast<std::uint16_t>(details.formatTag);

    for (const auto& [id, driver] : Manager::instance().drivers()) {
        const auto offers = driver->convertibleFormats(source, tag);
        for (std::size_t index = 0; index < offers.size(); ++index) {
            const AcmOfferedFormat& offer = offers[index];
            // Offers too short for a header or too long for the caller's buffer are skipped
            // without an error. The index still counts them: if the second of three offers is
            // skipped, the callback sees indexes 0 and 2.
            if (offer.format.size() < WaveFormat::Size || offer.format.size() > buffer.size())
                continue;
            std::ranges::fill(std::ranges::copy(offer.format, buffer.begin()).out, buffer.end(), 0);
            details.formatIndex = static_cast<std::uint32_t>(index);
            details.formatTag = WaveFormat::fromBytes(offer.format)->formatTag;
            details.description.fill('\0');
            // Copies at most 127 of the 128 bytes; the fill before it supplies the ending zero and
            // clears what a longer, earlier description left behind.
            offer.description.copy(details.description.data(), details.description.size() - 1);
            if (!callback(id, details))
                return AcmResult::Ok;
        }
    }
    return AcmResult::Ok;
}

AcmResult acmFormatSuggest(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                           std::uint32_t flags)
{
    if (flags != ACM_FORMATSUGGESTF_WFORMATTAG)
        return AcmResult::InvalidFlag;
    const auto sourceFormat = formatIn(source);
    if (!sourceFormat || destination.size() < sizeof(std::uint16_t))
        return AcmResult::InvalidParam;
    // The wanted tag is read out of the destination before the suggestion overwrites it. It is
    // little-endian: the bytes 55 00 ask for tag 0x0055.
    const auto tag = qFromLittleEndian<std::uint16_t>(destination.data());
    for (const auto& [id, driver] : Manager::instance().drivers()) {
        const auto suggested = driver->suggestFormat(*sourceFormat, tag);
        if (suggested.empty())
            continue;
        // The first driver with a suggestion decides. One that doesn't fit ends the search instead
        // of passing the question to the next driver.
        if (suggested.size() > destination.size())
            return AcmResult::InvalidParam;
        std::ranges::fill(std::ranges::copy(suggested, destination.begin()).out, destination.end(), 0);
        return AcmResult::Ok;
    }
    return AcmResult::NotPossible;
}

AcmResult acmStreamOpen(AcmStreamHandle& stream, std::span<const std::uint8_t> source,
                        std::span<const std::uint8_t> destination, std::uint32_t flags)
{
    // Unknown flag bits are refused, so 0x5 (both known flags) passes and 0x2 doesn't.
    if ((flags & ~(ACM_STREAMOPENF_NONREALTIME | ACM_STREAMOPENF_QUERY)) != 0)
        return AcmResult::InvalidFlag;
    const auto sourceFormat = formatIn(source);
    const auto destinationFormat = formatIn(destination);
    if (!sourceFormat || !destinationFormat)
        return AcmResult::InvalidParam;
    for (const auto& [id, driver] : Manager::instance().drivers()) {
        if (!driver->supports(*sourceFormat, *destinationFormat))
            continue;
        // A query is answered by supports() alone: no codec is made and `stream` is left as it
        // was.
        if (flags & ACM_STREAMOPENF_QUERY)
            return AcmResult::Ok;
        // When a driver supports the pair but can't make the stream, the loop goes on to the next
        // driver; NotPossible comes after the last one.
        if (auto codec = driver->openStream(*sourceFormat, *destinationFormat)) {
            stream = Manager::instance().addStream(std::move(codec));
            return AcmResult::Ok;
        }
    }
    return AcmResult::NotPossible;
}

AcmResult acmStreamSize(AcmStreamHandle stream, std::uint32_t sourceBytes, std::uint32_t& destinationBytes,
                        std::uint32_t flags)
{
    if (flags != ACM_STREAMSIZEF_SOURCE)
        return AcmResult::InvalidFlag;
    const auto codec = Manager::instance().stream(stream);
    if (!codec)
        return AcmResult::InvalidHandle;
    destinationBytes = codec->destinationSizeFor(sourceBytes);
    return AcmResult::Ok;
}

AcmResult acmStreamPrepareHeader(AcmStreamHandle stream, AcmStreamHeader& header)
{
    if (header.status & ACMSTREAMHEADER_STATUSF_PREPARED)
        return AcmResult::InvalidParam;
    if (!header.source || !header.destination)
        return AcmResult::InvalidParam;
    // Counting comes after the header checks and is the last step that can fail, so a refused
    // header neither raises the stream's count nor gets marked as prepared.
    if (!Manager::instance().changePrepared(stream, +1))
        return AcmResult::InvalidHandle;
    header.status |= ACMSTREAMHEADER_STATUSF_PREPARED;
    header.preparedSourceLength = header.sourceLength;
    header.preparedDestinationLength = header.destinationLength;
    return AcmResult::Ok;
}

AcmResult acmStreamConvert(AcmStreamHandle stream, AcmStreamHeader& header, std::uint32_t flags)
{
    if ((flags & ~(ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_END)) != 0)
        return AcmResult::InvalidFlag;
    const auto codec = Manager::instance().stream(stream);
    if (!codec)
        return AcmResult::InvalidHandle;
    if (!(header.status & ACMSTREAMHEADER_STATUSF_PREPARED))
        return AcmResult::Unprepared;
    // Lengths may be lowered between conversions, for example for a short last block: after
    // preparing with 4096 source bytes, 1000 passes and 5000 is refused.
    if (header.sourceLength > header.preparedSourceLength
        || header.destinationLength > header.preparedDestinationLength)
        return AcmResult::InvalidParam;
    // Cleared first, so a codec that returns early doesn't leave the previous conversion's counts
    // in the header.
    header.sourceLengthUsed = 0;
    header.destinationLengthUsed = 0;
    return codec->convert(header, flags);
}

AcmResult acmStreamTally(AcmStreamHandle stream, AcmStreamTally& tally)
{
    const auto codec = Manager::instance().stream(stream);
    if (!codec)
        return AcmResult::InvalidHandle;
    const auto kept = codec->tally();
    if (!kept)
        return AcmResult::NotPossible;
    tally = *kept;
    return AcmResult::Ok;
}

AcmResult acmStreamUnprepareHeader(AcmStreamHandle stream, AcmStreamHeader& header)
{
    if (!(header.status & ACMSTREAMHEADER_STATUSF_PREPARED))
        return AcmResult::Unprepared;
    // The flag is cleared only once the count has gone down. With an unknown stream the header
    // stays marked as prepared.
    if (!Manager::instance().changePrepared(stream, -1))
        return AcmResult::InvalidHandle;
    header.status &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
    return AcmResult::Ok;
}

AcmResult acmStreamClose(AcmStreamHandle stream)
{
    return Manager::instance().closeStream(stream);
}
