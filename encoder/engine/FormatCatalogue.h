#pragma once
// The format catalogue: our Layer-3 codec found among the installed drivers and its edition, the
// Layer-3 formats the installed codecs offer for a PCM format (each description once), and the
// quality presets over them, for the main dialog and the command line alike. It shows nothing.

#include "acm/Acm.h"
#include "engine/FormatPresets.h"
#include "engine/FormatRecord.h"
#include "engine/PcmFormat.h"

#include <QString>

#include <vector>

// The format of `formats` that `preset` stands for: Lowest the lowest byte rate (the first of
// equals), Modem and Isdn the highest rate up to 24 and 112 kbit/s, starting from the lowest, Modem
// preferring more channels among equal rates; 0 for an empty list.
int PresetFormatIn(const std::vector<FormatRecord>& formats, Preset preset);

class FormatCatalogue {
public:
    // Looks for the codec at once.
    FormatCatalogue();

    // The codec and its edition; a codec installed later is found when the edition is asked for.
    bool FindCodec();
    int EditionIndex();
    QString EditionName();
    // The codec's driver; none when it was not found.
    AcmDriverId CodecDriver() const { return m_codecDriver; }

    // The Layer-3 formats offered for `input`, in the drivers' order, in place of the last list.
    void BuildFormatList(const PcmFormat& input);
    int FormatCount() const { return static_cast<int>(m_formatList.size()); }
    // "-" for an index outside the list.
    QString FormatName(int index) const;
    const std::vector<FormatRecord>& Formats() const { return m_formatList; }

    int PresetFormat(Preset preset) const { return PresetFormatIn(m_formatList, preset); }
    // Lowest and Modem always; Isdn from the codec's edition 2 on.
    bool PresetOffered(Preset preset);

private:
    AcmDriverId m_codecDriver;
    int m_editionIndex = -1;
    std::vector<FormatRecord> m_formatList;
};
