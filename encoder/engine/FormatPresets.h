#pragma once
// The three quality presets, for the main dialog and the command line alike. Each stands for a format
// of the list offered for the input (CLayer3Encoder::PresetFormat); the ISDN preset is offered only
// from the codec's edition 2 on (CLayer3Encoder::IsdnPresetOffered).

enum class Preset { Lowest, Modem, Isdn };
