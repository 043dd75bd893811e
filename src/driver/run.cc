#include "driver/run.h"

#include <optional>
#include <utility>

#include "counter/transfer.h"
#include "driver/program.h"
#include "fileio/replacement_file.h"
#include "fileio/whole_file.h"
#include "outputs.h"
#include "platform.h"

namespace counterpal {
namespace {

// Runs every stage up to the written output counter. Every file it opens is closed, and a new
// output never committed is removed, by the time it returns.
std::optional<FailureReport> transfer(std::span<const std::filesystem::path> args,
                                      std::ostream& console) {
  if (args.size() != 3) return FailureReport{Failure::kArgumentCount, {}};
  const std::filesystem::path& firstName = args[1];
  const std::filesystem::path& secondName = args[2];
  const std::filesystem::path outputPath = outputPathFor(args[0], kOutputName);

  InputFile first = openForReading(firstName);
  if (!first) return FailureReport{Failure::kOpenFirstInput, firstName};
  InputFile second = openForReading(secondName);
  if (!second) return FailureReport{Failure::kOpenSecondInput, secondName};
  ReplacementFile output(outputPath);
  if (!output.isOpen()) return FailureReport{Failure::kOpenOutput, outputPath};

  ByteBuffer firstBuffer;
  if (!readWholeFile(first.get(), firstBuffer)) {
    return FailureReport{Failure::kReadFirstInput, firstName};
  }
  ByteBuffer secondBuffer;
  if (!readWholeFile(second.get(), secondBuffer)) {
    return FailureReport{Failure::kReadSecondInput, secondName};
  }
  // Done with the inputs. One of them may be counter_NEW.bmp itself, which Windows cannot
  // replace while it is open.
  first.reset();
  second.reset();
  const Transfer done = transferOf(std::move(firstBuffer), std::move(secondBuffer));
  if (done.failure) return FailureReport{*done.failure, {}};
  for (const std::string& line : done.progress) console << line << std::endl;
  if (!writeWholeBuffer(done.output, output.stream()) || !output.commit()) {
    return FailureReport{Failure::kWriteOutput, {}};
  }
  return std::nullopt;
}

}  // namespace

int run(std::span<const std::filesystem::path> args, std::ostream& console) {
  platform::ignoreClosedConsole();
  return finishRun(transfer(args, console), console);
}

}  // namespace counterpal
