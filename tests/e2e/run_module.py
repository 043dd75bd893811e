"""Runs one module of end-to-end cases for CTest: exit 0 when every case passed, 1 when one
failed, and 77 (CTest's "skipped", set as SKIP_RETURN_CODE) when cases could not run because a
program they need is missing, each reason printed. Usage: run_module.py MODULE"""

import sys
import unittest

import harness

SKIPPED = 77


def main(module):
    suite = unittest.defaultTestLoader.loadTestsFromName(module)
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    if not result.wasSuccessful() or result.testsRun == 0:
        return 1
    if harness.MISSING:
        for what in sorted(harness.MISSING):
            print(f"skipped: cases of {module} need {what}, which is missing")
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
