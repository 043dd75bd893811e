// A swatch sheet saved as PNG, decoded with stb_image: every value as stored, whatever gamma,
// chromaticity, sRGB or ICC chunk the file carries, and never premultiplied. Only the page links
// this; the console programs read BMP alone.
#pragma once

#include "bytes.h"
#include "formats/picture.h"

namespace counterpal::picture {

// A PNG of 8 bits per channel, of any colour type, as pixels; a 16-bit one is refused.
Reading decodePng(ByteView file);

// A sheet as the artist saved it, by what the file begins with: PNG, BMP, or a refusal (a JPEG,
// anything else).
Reading decodeSheetPicture(ByteView file);

}  // namespace counterpal::picture
