/*
 * Splits a picture of palette entries into parts by flood fill and relates them. partAt grows one
 * part from a seed pixel with a stack, joining four-way neighbours whose OKLab colours lie within
 * `alike` of each other. partsOf seeds it from each pixel not yet placed, and touchingPairs labels
 * pixels by part and scans their right and lower neighbours. alikeEntries works on the colour
 * table alone.
 */
#include "colour/parts.h"

#include <algorithm>

namespace counterpal::colour {
namespace {

std::vector<Lab> labsOf(std::span<const Rgb> table) {
  std::vector<Lab> labs;
  labs.reserve(table.size());
  for (const Rgb colour : table) labs.push_back(labOf(colour));
  return labs;
}

}  // namespace

Part partAt(const EntryPicture& picture, int column, int row, double alike) {
  const int width = picture.width;
  const int height = picture.height;
  const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A seed off the picture, or fewer entries than width times height, gives an empty part; the
  // size check keeps every later index into entries in range.
  if (column < 0 || row < 0 || column >= width || row >= height ||
      picture.entries.size() < pixelCount) {
    return {};
  }
  const std::vector<Lab> labs = labsOf(picture.table);
  // An entry past the end of the table has no colour, so its pixel joins nothing and nothing joins
  // it; as a seed it becomes a part of one pixel.
  const auto labAt = [&](int pixel) -> const Lab* {
    const std::uint8_t entry = picture.entries[static_cast<std::size_t>(pixel)];
    return entry < labs.size() ? &labs[entry] : nullptr;
  };

  // Pixels are marked when pushed rather than when popped, so each pixel enters the stack at most
  // once.
  std::vector<bool> inPart(pixelCount, false);
  std::vector<int> waiting{row * width + column};
  inPart[static_cast<std::size_t>(waiting.front())] = true;
  while (!waiting.empty()) {
    const int pixel = waiting.back();
    waiting.pop_back();
    const Lab* here = labAt(pixel);
    const int x = pixel % width;
    const int y = pixel / width;
    const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : neighbours) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const int next = ny * width + nx;
      if (inPart[static_cast<std::size_t>(next)]) continue;
      const Lab* there = labAt(next);
      // The test is against the pixel being expanded, not the seed; a step of exactly `alike`
      // still joins.
      if (here == nullptr || there == nullptr || distanceOf(*here, *there) > alike) continue;
      inPart[static_cast<std::size_t>(next)] = true;
      waiting.push_back(next);
    }
  }

  Part part;
  // The 256 flags cover every uint8_t value; scanning pixels by index and then flags by value
  // gives both lists in increasing order with no sort.
  std::vector<bool> used(256, false);
  for (std::size_t pixel = 0; pixel < pixelCount; ++pixel) {
    if (!inPart[pixel]) continue;
    part.pixels.push_back(static_cast<int>(pixel));
    used[picture.entries[pixel]] = true;
  }
  for (int entry = 0; entry < 256; ++entry) {
    if (used[static_cast<std::size_t>(entry)]) part.entries.push_back(entry);
  }
  return part;
}

std::vector<Part> partsOf(const EntryPicture& picture, double alike) {
  // Negative sizes count as zero; with no pixels the loop never runs, so the division by width
  // below never sees zero.
  const auto pixelCount = static_cast<std::size_t>(std::max(picture.width, 0)) *
                          static_cast<std::size_t>(std::max(picture.height, 0));
  std::vector<Part> parts;
  if (picture.entries.size() < pixelCount) return parts;
  std::vector<bool> placed(pixelCount, false);
  for (std::size_t pixel = 0; pixel < pixelCount; ++pixel) {
    // Joining is symmetric, so every pixel before this one already belongs to an earlier part and
    // this seed is the lowest pixel of its own.
    if (placed[pixel]) continue;
    const int at = static_cast<int>(pixel);
    Part part = partAt(picture, at % picture.width, at / picture.width, alike);
    for (const int member : part.pixels) placed[static_cast<std::size_t>(member)] = true;
    parts.push_back(std::move(part));
  }
  return parts;
}

std::vector<std::pair<std::size_t, std::size_t>> touchingPairs(const EntryPicture& picture,
                                                               std::span<const Part> parts) {
  const auto pixelCount = static_cast<std::size_t>(std::max(picture.width, 0)) *
                          static_cast<std::size_t>(std::max(picture.height, 0));
  // parts.size() marks a pixel in no part, and meet drops any pair holding it.
  std::vector<std::size_t> partOf(pixelCount, parts.size());
  for (std::size_t place = 0; place < parts.size(); ++place) {
    for (const int pixel : parts[place].pixels) {
      if (static_cast<std::size_t>(pixel) < pixelCount) {
        partOf[static_cast<std::size_t>(pixel)] = place;
      }
    }
  }
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  const auto meet = [&](std::size_t first, std::size_t second) {
    if (first == second || first == parts.size() || second == parts.size()) return;
    pairs.emplace_back(std::min(first, second), std::max(first, second));
  };
  // Looking only right and down sees each neighbouring pair once; the column test keeps a row's
  // last pixel from pairing with the next row's first.
  for (std::size_t pixel = 0; pixel < pixelCount; ++pixel) {
    const auto column = pixel % static_cast<std::size_t>(picture.width);
    if (column + 1 < static_cast<std::size_t>(picture.width))
      meet(partOf[pixel], partOf[pixel + 1]);
    const std::size_t below = pixel + static_cast<std::size_t>(picture.width);
    if (below < pixelCount) meet(partOf[pixel], partOf[below]);
  }
  // Parts sharing a long border meet many times; sorting and then unique leaves each pair once.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

std::vector<int> alikeEntries(std::span<const Rgb> table, std::span<const int> chosen,
                              double alike) {
  const std::vector<Lab> labs = labsOf(table);
  std::vector<int> found;
  for (std::size_t entry = 0; entry < labs.size(); ++entry) {
    // Out-of-range chosen indices are ignored, so chosen {99} on an 11-entry table finds nothing;
    // an in-range chosen entry lies at distance zero from itself.
    const bool near = std::any_of(chosen.begin(), chosen.end(), [&](int other) {
      return other >= 0 && static_cast<std::size_t>(other) < labs.size() &&
             distanceOf(labs[entry], labs[static_cast<std::size_t>(other)]) <= alike;
    });
    if (near) found.push_back(static_cast<int>(entry));
  }
  return found;
}

}  // namespace counterpal::colour
