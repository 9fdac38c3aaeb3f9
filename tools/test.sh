#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
# The plain build: everything but the whole test programs, whose tests run in the sanitizer build below;
# the smaller test programs hold what this build runs (tests/CMakeLists.txt).
"$root/tools/build.sh" --target plain_stage
echo "plain build: $SECONDS s"
source "$root/tools/compiler_cache.sh"
export QT_QPA_PLATFORM=offscreen

# Engine sources compiled one by one (a slice of them each commit): the unity build must not hide a missing
# include.
"$root/tools/check_includes.sh"
echo "include check: $SECONDS s"

# The sanitizer build and its runs (the fuzz targets and the sanitized test programs): a script of their own,
# which a developer can also run alone, again and again, to look for a failure that shows only now and then.
"$root/tools/sanitized_runs.sh"


# The plain build: the tests that time work or measure memory, the tests that need a process of their own
# or a virtual X server, the program's start, the checks of sources and texts. The test programs' other
# tests (their shards) have all run above, under the sanitizers.
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 -E '_shard_[0-9]+_of_[0-9]+$'
echo "whole test command: $SECONDS s"
