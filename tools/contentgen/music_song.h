// Composition of the main theme: sections of chords, a seeded melody with repeated motifs, bass, pad and drums.
#pragma once

#include "contentgen/xm_writer.h"

namespace contentgen {

// The complete module: instruments, patterns and the order in which they play.
XmModule ComposeMainTheme();

}  // namespace contentgen
