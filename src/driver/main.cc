/*
 * Entry point of the transfer program: passes the command line and console to run.
 */
#include "driver/run.h"
#include "platform.h"

int main(int argc, char** argv) {
  const auto args = counterpal::platform::commandLine(argc, argv);
  return counterpal::run(args, counterpal::platform::console());
}
