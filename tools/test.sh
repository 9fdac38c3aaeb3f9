#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
export QT_QPA_PLATFORM=offscreen

# The sanitizer build (clang): the drawing reader's fuzz target and the drawing database's tests, with
# AddressSanitizer and UndefinedBehaviorSanitizer on everything they link. Any memory error or undefined
# behaviour fails the run. The fuzz target runs for a minute from the committed seed drawings; a crash or a
# sanitizer report fails it. Its stricter check (every drawing it accepts saves and reopens) is left to
# longer runs by hand.
san_build=${SANITIZE_BUILD_DIR:-$root/build-fuzz}
# Built without optimisation and with line tables only: enough for the sanitizers' stack traces, and far
# quicker to compile than an optimised or full debug build.
cmake -S "$root" -B "$san_build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="-O0 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O0 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORVIX_BUILD_FUZZERS=ON -DZORVIX_SANITIZE=ON -DZORVIX_BUILD_TESTS=ON -DZORVIX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$san_build" --target drawing_reader_fuzz database_tests entities_tests --parallel "$(nproc)"
fuzz_work=$(mktemp -d)
trap 'rm -rf "$fuzz_work"' EXIT
mkdir "$fuzz_work/corpus"
cp "$root"/fuzz/corpus/* "$fuzz_work/corpus/"
# Inputs that fail are kept in build-fuzz/artifacts.
mkdir -p "$san_build/artifacts"
ZORVIX_FUZZ_NO_REOPEN=1 LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" "$san_build/bin/drawing_reader_fuzz" \
  -max_total_time=60 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$san_build/artifacts/" "$fuzz_work/corpus" 2>"$fuzz_work/fuzz.log" || {
    tail -n 60 "$fuzz_work/fuzz.log"
    echo "drawing_reader_fuzz failed"
    exit 1
  }
grep -E '^Done [0-9]+ runs' "$fuzz_work/fuzz.log" || true
# The database and entity tests under the sanitizers, each program in one process (starting a sanitized
# process per test would cost more than the tests); the tests that time a million entities are left to the
# plain build, where their timings mean something.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
"$san_build/bin/database_tests" --gtest_filter='-*Million*' --gtest_brief=1 >"$fuzz_work/database_tests.log" 2>&1 &
db_pid=$!
"$san_build/bin/entities_tests" --gtest_brief=1 >"$fuzz_work/entities_tests.log" 2>&1 &
ent_pid=$!
san_failed=0
wait "$db_pid" || { tail -n 80 "$fuzz_work/database_tests.log"; echo "database_tests failed under the sanitizers"; san_failed=1; }
wait "$ent_pid" || { tail -n 80 "$fuzz_work/entities_tests.log"; echo "entities_tests failed under the sanitizers"; san_failed=1; }
[ "$san_failed" = 0 ] || exit 1
tail -n 1 "$fuzz_work/database_tests.log" "$fuzz_work/entities_tests.log"
unset LSAN_OPTIONS UBSAN_OPTIONS

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
