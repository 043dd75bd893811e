// What the console programs make of files already read: counterpal's stages on two buffers, and
// counterpal-extract's on one. The console programs and the page both run these, so that the
// page gives what the programs give, byte for byte and line for line.
#pragma once

#include <optional>

#include "bytes.h"
#include "counter/layout.h"
#include "counter/swatch.h"
#include "failure.h"

namespace counterpal {

struct Transfer {
  std::optional<Failure> failure;  // the counter check's refusal, if any
  ProgressLines progress;          // the progress lines printed on the way
  ByteBuffer output;               // the file written: none after a failure
  int prototypeInput = -1;         // which input is the prototype: 0 or 1
  layout::PrototypeLayout prototypeLayout{};
};

// counterpal on two inputs in the order given: the counter check, the role assignment, the swatch
// reading and the palette splice; the output is counter_NEW.bmp.
Transfer transferOf(ByteBuffer first, ByteBuffer second);

// counterpal-extract on a prototype: the output is swatch_NEW.bmp, and the progress its line as
// the program prints it when started by its bare name, the sheet written into the current folder.
Transfer extractionOf(ByteView prototype);

}  // namespace counterpal
