#pragma once
// The program's string table: user-facing messages addressed by id.

#include <QString>

inline constexpr int IdsAboutMenuItem = 101;
inline constexpr int IdsCorruptInput = 102;
inline constexpr int IdsNotPlainPcm = 103;
inline constexpr int IdsInputNotOpened = 104;
inline constexpr int IdsOutputNotOpened = 105;
inline constexpr int IdsOutputIncomplete = 106;
inline constexpr int IdsCodecMissing = 109;
// The start-up check of the Windows version that needs it has no counterpart here: never shown.
inline constexpr int IdsWindowsTooOld = 111;
inline constexpr int IdsOutputIsInput = 112;
inline constexpr int IdsNoFormats = 113;
inline constexpr int IdsInputNotRead = 114;
inline constexpr int IdsConversionFailed = 115;
inline constexpr int IdsInputNotRegular = 118;

// The text of `id`; empty for an id the table does not hold.
QString StringTableText(int id);
