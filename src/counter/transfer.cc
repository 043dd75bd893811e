/*
 * Runs counterpal's stages on buffers in order: the counter check, the role assignment, the swatch
 * reading and the palette splice, which add to one Transfer's progress lines. extractionOf checks
 * a single prototype and builds its sheet. A failed check returns at once with empty output and
 * prototypeInput at -1.
 */
#include "counter/transfer.h"

#include <string>
#include <utility>

#include "counter/check.h"
#include "counter/extract.h"
#include "counter/splice.h"
#include "outputs.h"

namespace counterpal {

Transfer transferOf(ByteBuffer first, ByteBuffer second) {
  Transfer transfer;
  transfer.failure = checkCounters(first, second);
  if (transfer.failure) return transfer;
  // This must be decided before first is moved into the role assignment.
  transfer.prototypeInput = hasBits(first, layout::kPrototypeBits) ? 0 : 1;
  Roles roles = assignRoles(std::move(first), std::move(second));
  transfer.prototypeLayout = roles.prototypeLayout;
  const SwatchRuns runs =
      readSwatches(roles.swatchSheet, roles.swatchSheetLayout, transfer.progress);
  splicePalette(roles.prototype, roles.prototypeLayout, runs, transfer.progress);
  transfer.output = std::move(roles.prototype);
  return transfer;
}

Transfer extractionOf(ByteView prototype) {
  Transfer transfer;
  transfer.failure = checkPrototype(prototype);
  if (transfer.failure) return transfer;
  transfer.prototypeInput = 0;
  // The check has passed, so the layout is taken as present; value() throws if it is not.
  transfer.prototypeLayout = prototypeLayoutOf(prototype).value();
  transfer.output = extractSwatchSheet(prototype, transfer.prototypeLayout);
  transfer.progress.push_back(std::string(kSheetWritten) + std::string(kExtractOutputName));
  return transfer;
}

}  // namespace counterpal
