// The synthesized instruments of the main theme: lead, pluck, bass, pad and a drum kit.
#pragma once

#include <vector>

#include "contentgen/xm_writer.h"

namespace contentgen {

// Instrument numbers as the patterns use them (1-based, in the order BuildThemeInstruments returns them).
enum ThemeInstrument : uint8_t {
  kLead = 1,
  kPluck,
  kBass,
  kPad,
  kKick,
  kSnare,
  kClosedHat,
  kOpenHat,
};

std::vector<XmInstrument> BuildThemeInstruments();

}  // namespace contentgen
