#pragma once
// Orvello without a window: listing the formats offered for an input, or one encoding run through
// the engine and its worker. Needs a QCoreApplication.

#include <QStringList>

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// `arguments` as QCoreApplication::arguments() gives them; `undecodable` those of them whose bytes
// are not valid in the system's encoding (reported, not opened). Returns the exit status.
int RunCommandLine(const QStringList& arguments, const QStringList& undecodable = {});
