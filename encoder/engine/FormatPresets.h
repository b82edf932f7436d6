#pragma once
// The three quality presets. Each stands for a format of the list offered for the input; which
// one, and whether the codec's edition offers it, is the format catalogue's (FormatCatalogue.h).

enum class Preset { Lowest, Modem, Isdn };
