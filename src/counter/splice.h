// The palette splice: the swatch runs laid over the prototype's colour table.
#pragma once

#include "bytes.h"
#include "counter/layout.h"
#include "counter/swatch.h"

namespace counterpal {

// Overwrites palette entries 2-127, 144-243 and 251-255 of a prototype that passed the counter
// check, its colour table where `prototypeLayout` puts it, after adding the progress line
// "OK So far!". Nothing else changes, except that a prototype cut short inside its last palette
// entries grows to hold the whole colour table.
void splicePalette(ByteBuffer& prototype, const layout::PrototypeLayout& prototypeLayout,
                   const SwatchRuns& runs, ProgressLines& progress);

}  // namespace counterpal
