#pragma once
// What the fuzz targets share: the input as a file for readers that take a path, and a check that
// ends the process on a broken promise, so that the fuzzer keeps the input that broke it.

#include <QString>

#include <cstdint>
#include <span>

namespace fuzzing {

// A folder of this process's own, removed when the process ends normally.
QString Folder();
// Writes `bytes` to the file `name` in Folder(), replacing what an earlier input left there; its path.
QString WriteInput(const QString& name, std::span<const std::uint8_t> bytes);

// Keeps the settings (QSettings in INI form, user and system) in Folder(), for targets whose code
// reads them, as our codec reads its edition.
void KeepSettingsInFolder();

// Prints `what` with its place and aborts.
[[noreturn]] void Fail(const char* what, const char* file, int line);

} // namespace fuzzing

#define FUZZ_CHECK(condition) ((condition) ? void() : ::fuzzing::Fail(#condition, __FILE__, __LINE__))
