// Runs one suite of the page's tests for CTest: exit 0 when every case passed, the runner's own
// code when one failed, and 77 (CTest's "skipped", set as SKIP_RETURN_CODE) when every case that
// could run passed but some could not, for a program that is missing here.
// Usage: node run.mjs SUITE.test.mjs
import { spawnSync } from "node:child_process";

const run = spawnSync(process.execPath, ["--test", "--test-reporter=tap", process.argv[2]], {
  stdio: ["ignore", "pipe", "inherit"],
  encoding: "utf8",
  maxBuffer: 64 * 1024 * 1024,
});
process.stdout.write(run.stdout ?? "");
if (run.status !== 0) process.exit(run.status ?? 1);
process.exit(/# SKIP/.test(run.stdout) ? 77 : 0);
