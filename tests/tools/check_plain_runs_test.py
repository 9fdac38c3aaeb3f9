#!/usr/bin/env python3
"""Cases of the smaller test programs' check (tools/check_plain_runs.py) on test files of its own: the lists it
must refuse and those it must let through. Exits 1 if it gets a case wrong."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_plain_runs  # noqa: E402
from check_cases import run_cases, written  # noqa: E402

MEASURE = "*InTime*:Zeroed.*Memory*\n"
FILES = {
    "timed_test.cpp": "TEST(Sort, LargeListInTime) {}\nTEST(Sort, Small) {}\n",
    "fixture_test.cpp": "TEST_F(Zeroed,\n       BufferCostsMemoryOnly) {}\n",
    "fresh_test.cpp": "TEST(Start, Once) {}\n",
    "plain_test.cpp": "TEST(Lines, Join) {}\n// TEST(Lines, SpliceInTime) is gone\n",
    "param_test.cpp": "TEST_P(Load, EveryVersionInTime) {}\n",
}


def runs(kinds, named=()):
    return ["program demo_tests"] + ["%s %s" % (kind, name) for name, kind in kinds.items()] + \
        ["named " + test for test in named]


GOOD = {"timed_test.cpp": "plain", "fixture_test.cpp": "plain", "fresh_test.cpp": "plain",
        "plain_test.cpp": "full", "param_test.cpp": "plain"}

# (name, lines of the list, whether the check must refuse them)
CASES = [
    ("every run test held", runs(GOOD, ["Start.Once"]), False),
    ("a timed test left to the whole program", runs(dict(GOOD, **{"timed_test.cpp": "full"}), ["Start.Once"]), True),
    ("a measured test over two lines left out", runs(dict(GOOD, **{"fixture_test.cpp": "full"}), ["Start.Once"]),
     True),
    ("a parameterised timed test left out", runs(dict(GOOD, **{"param_test.cpp": "full"}), ["Start.Once"]), True),
    ("a test run by name left out", runs(dict(GOOD, **{"fresh_test.cpp": "full"}), ["Start.Once"]), True),
    ("a test run by name that no file defines", runs(GOOD, ["Start.Once", "Start.Twice"]), True),
    ("a held file without a test the build runs", runs(dict(GOOD, **{"plain_test.cpp": "plain"}), ["Start.Once"]),
     True),
    ("a file held for its run test only", runs(GOOD, ["Start.Once"])[:-1], True),
    ("no program", [], True),
]


def main():
    with tempfile.TemporaryDirectory() as folder:
        for name, text in FILES.items():
            written(folder, name, text)
        measure = written(folder, "measure.txt", MEASURE)

        def faults_of(lines):
            # The test files are named by their paths in the folder.
            listing = []
            for line in lines:
                kind, _, value = line.partition(" ")
                if kind in ("plain", "full"):
                    value = os.path.join(folder, value)
                listing.append("%s %s\n" % (kind, value))
            return check_plain_runs.faults_of(written(folder, "plain_runs.txt", "".join(listing)), measure)

        return run_cases(CASES, faults_of)


if __name__ == "__main__":
    sys.exit(main())
