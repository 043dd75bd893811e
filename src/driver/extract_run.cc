/*
 * Checks one prototype counter, cuts its swatch sheet out, and writes the sheet beside the
 * program. extract runs every stage and stops at the first failure with a report. runExtract turns
 * that report into the exit code through finishRun. Both files are opened before anything is read,
 * and the input is closed before the output is committed.
 */
#include "driver/extract_run.h"

#include <optional>
#include <string>

#include "counter/check.h"
#include "counter/extract.h"
#include "driver/program.h"
#include "fileio/replacement_file.h"
#include "fileio/whole_file.h"
#include "outputs.h"
#include "platform.h"

namespace counterpal {
namespace {

std::optional<FailureReport> extract(std::span<const std::filesystem::path> args,
                                     std::ostream& console) {
  // Exactly one file must follow args[0], which is the program path itself.
  if (args.size() != 2) return FailureReport{Failure::kArgumentCount, {}};
  const std::filesystem::path& prototypeName = args[1];
  const std::filesystem::path outputPath = outputPathFor(args[0], kExtractOutputName);

  InputFile input = openForReading(prototypeName);
  if (!input) return FailureReport{Failure::kOpenFirstInput, prototypeName};
  ReplacementFile output(outputPath);
  if (!output.isOpen()) return FailureReport{Failure::kOpenOutput, outputPath};

  ByteBuffer prototype;
  if (!readWholeFile(input.get(), prototype)) {
    return FailureReport{Failure::kReadFirstInput, prototypeName};
  }
  input.reset();  // Windows cannot replace a file that is still open
  if (const auto failure = checkPrototype(prototype)) return FailureReport{*failure, {}};

  // value() throws std::bad_optional_access if no layout is found; the prototype check above runs
  // first.
  const ByteBuffer sheet = extractSwatchSheet(prototype, prototypeLayoutOf(prototype).value());
  // commit runs only when every byte was written. On either failure, the ReplacementFile
  // destructor removes the uncommitted new file.
  if (!writeWholeBuffer(sheet, output.stream()) || !output.commit()) {
    return FailureReport{Failure::kWriteOutput, {}};
  }
  console << kSheetWritten << platform::displayName(outputPath) << std::endl;
  return std::nullopt;
}

}  // namespace

int runExtract(std::span<const std::filesystem::path> args, std::ostream& console) {
  platform::ignoreClosedConsole();
  return finishRun(extract(args, console), console);
}

}  // namespace counterpal
