// The swatch reading: the swatch sheet's fixed pixels turned into palette entries.
#pragma once

#include <string>
#include <vector>

#include "bytes.h"
#include "counter/layout.h"

namespace counterpal {

// The progress lines the counter stages add as they go, in order, each without its line end: the
// console prints them, the page shows them.
using ProgressLines = std::vector<std::string>;

// Consecutive palette entries (blue, green, red, 0), ready to lay into a colour table.
struct SwatchRuns {
  ByteBuffer leftGrid;   // 126 entries, for palette entries 2-127
  ByteBuffer rightGrid;  // 100 entries, for palette entries 144-243
  ByteBuffer singles;    // 5 entries, for palette entries 251-255
};

// Reads the three swatch runs from a sheet that passed the counter check, its pixels where
// `sheetLayout` puts them, adding one progress line per grid row to `progress` as it goes.
SwatchRuns readSwatches(ByteView swatchSheet, const layout::SwatchSheetLayout& sheetLayout,
                        ProgressLines& progress);

}  // namespace counterpal
