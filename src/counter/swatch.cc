#include "counter/swatch.h"

#include <array>
#include <charconv>
#include <string_view>

namespace counterpal {
namespace {

// A progress line: its text, then the stored row in decimal.
std::string rowLine(std::string_view text, int row) {
  std::array<char, 12> digits{};
  const auto end = std::to_chars(digits.begin(), digits.end(), row).ptr;
  std::string line(text);
  line.append(digits.begin(), end);
  return line;
}

// The sheet's bytes and where its pixels lie in them.
struct SheetPixels {
  ByteView bytes;
  layout::SwatchSheetLayout layout;
};

void appendPaletteEntry(ByteBuffer& run, SheetPixels sheet, layout::PixelPlace place) {
  const ByteView pixel =
      sheet.bytes.subspan(sheet.layout.pixelOffset(place), layout::kSwatchPixelSize);
  run.insert(run.end(), pixel.begin(), pixel.end());
  run.push_back(0);
}

ByteBuffer emptyRun(int entries) {
  ByteBuffer run;
  run.reserve(static_cast<std::size_t>(entries) * layout::kPaletteEntrySize);
  return run;
}

// The grid's row as palette entries, its columns from left to right.
ByteBuffer gridRow(SheetPixels sheet, const layout::SwatchGrid& grid, int storedRow) {
  ByteBuffer row = emptyRun(grid.columns);
  for (int column = grid.firstColumn; column < grid.firstColumn + grid.columns; ++column) {
    appendPaletteEntry(row, sheet, {column, storedRow});
  }
  return row;
}

// Rows are gathered bottom-up but the run begins with the grid's top row.
void prependRow(ByteBuffer& run, const ByteBuffer& row) {
  run.insert(run.begin(), row.begin(), row.end());
}

// One pass over the stored rows serves both grids.
static_assert(layout::kLeftGrid.highestStoredRow == layout::kRightGrid.highestStoredRow);
static_assert(layout::kLeftGrid.lowestStoredRow >= layout::kRightGrid.lowestStoredRow);

}  // namespace

SwatchRuns readSwatches(ByteView swatchSheet, const layout::SwatchSheetLayout& sheetLayout,
                        ProgressLines& progress) {
  const SheetPixels sheet{swatchSheet, sheetLayout};
  SwatchRuns runs{emptyRun(layout::kLeftGrid.entries()), emptyRun(layout::kRightGrid.entries()),
                  emptyRun(static_cast<int>(layout::kSingleSwatches.size()))};
  for (int row = layout::kRightGrid.lowestStoredRow; row <= layout::kRightGrid.highestStoredRow;
       ++row) {
    if (row >= layout::kLeftGrid.lowestStoredRow) {
      progress.push_back(rowLine("OK So far1!", row));
      prependRow(runs.leftGrid, gridRow(sheet, layout::kLeftGrid, row));
    }
    progress.push_back(rowLine("OK So far2!", row));
    prependRow(runs.rightGrid, gridRow(sheet, layout::kRightGrid, row));
  }
  for (const layout::PixelPlace place : layout::kSingleSwatches) {
    appendPaletteEntry(runs.singles, sheet, place);
  }
  return runs;
}

}  // namespace counterpal
