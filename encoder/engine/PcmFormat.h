#pragma once
// The input's PCM format: the 18-byte wave format header (tag 1, extra size 0), complete as the
// codec's source format.

#include "acm/WaveFormat.h"

using PcmFormat = WaveFormat;
