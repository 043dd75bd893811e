// The reverse of the palette splice: a swatch sheet painted with a prototype's own colours.
#pragma once

#include "bytes.h"
#include "counter/layout.h"

namespace counterpal {

// A complete 24-bit swatch sheet whose swatch pixels hold the palette entries 2-127, 144-243 and
// 251-255 of a prototype that passed checkPrototype, its colour table where `prototypeLayout`
// puts it, each where the swatch reading takes it from; every other pixel is neutral grey. The
// sheet has the standard header, whatever the prototype's.
// A 24-bit counter with the standard header whose every pixel is neutral grey.
ByteBuffer blankSwatchSheet();

ByteBuffer extractSwatchSheet(ByteView prototype, const layout::PrototypeLayout& prototypeLayout);

// Paints palette entries 2-127, 144-243 and 251-255 of a prototype into the swatch pixels of a
// 24-bit sheet that passed the counter check, its pixels where `sheetLayout` puts them; every
// other byte of the sheet stays as it is.
void paintSwatches(ByteBuffer& sheet, const layout::SwatchSheetLayout& sheetLayout,
                   ByteView prototype, const layout::PrototypeLayout& prototypeLayout);

}  // namespace counterpal
