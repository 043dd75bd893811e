/*
 * Entry point of the extract program: passes the command line and console to runExtract.
 */
#include "driver/extract_run.h"
#include "platform.h"

int main(int argc, char** argv) {
  const auto args = counterpal::platform::commandLine(argc, argv);
  return counterpal::runExtract(args, counterpal::platform::console());
}
