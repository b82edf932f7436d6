// Finding our Layer-3 codec among the installed drivers, and its edition.

#include "engine/Layer3Encoder.h"

#include "acm/LameCodecDriver.h"

bool CLayer3Encoder::FindCodec()
{
    // Cleared first, so a search without a match leaves no codec from an earlier one.
    m_codecDriver = {};
    acmDriverEnum([this](AcmDriverId id) {
        AcmDriverDetails details;
        // True goes on to the next driver, also past one whose details cannot be had; false below
        // ends the search at the first match.
        if (acmDriverDetails(id, details) != AcmResult::Ok || details.manufacturerId != CodecManufacturerId)
            return true;
        // The edition is the distance from the first product number: first + 2 gives index 2.
        const int edition = details.productId - CodecFirstProductId;
        if (edition < 0 || edition >= CodecEditionCount)
            return true;
        m_codecDriver = id;
        m_editionIndex = edition;
        return false;
    });
    return static_cast<bool>(m_codecDriver);
}

int CLayer3Encoder::EditionIndex()
{
    // A codec once found is kept; without one, each call searches again.
    if (m_codecDriver || FindCodec())
        return m_editionIndex;
    return -1;
}

QString CLayer3Encoder::EditionName()
{
    const int edition = EditionIndex();
    // Covers the -1 of a missing codec as well as an edition without a name.
    if (edition < 0 || edition >= static_cast<int>(EditionNames.size()))
        return {};
    return QString::fromLatin1(EditionNames[static_cast<std::size_t>(edition)]);
}
