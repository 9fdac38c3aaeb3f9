#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
source "$root/tools/compiler_cache.sh"
export QT_QPA_PLATFORM=offscreen

# Engine sources compiled one by one (a slice of them each commit): the unity build must not hide a missing
# include.
"$root/tools/check_includes.sh"

# The sanitizer build (clang): the drawing reader's fuzz target and the drawing database's tests, with
# AddressSanitizer and UndefinedBehaviorSanitizer on everything they link. Any memory error or undefined
# behaviour fails the run. The fuzz target runs for a minute from the committed seed drawings; a crash, a
# sanitizer report or a drawing it accepts that does not save, reopen and save the same bytes fails it.
san_build=${SANITIZE_BUILD_DIR:-$root/build-fuzz}
# Built without optimisation and with line tables only: enough for the sanitizers' stack traces, and far
# quicker to compile than an optimised or full debug build.
cmake -S "$root" -B "$san_build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="-O0 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O0 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORVIX_BUILD_FUZZERS=ON -DZORVIX_SANITIZE=ON -DZORVIX_BUILD_TESTS=ON -DZORVIX_BUILD_BENCHMARKS=OFF >/dev/null
# Only what runs below is built.
cmake --build "$san_build" --target drawing_reader_fuzz bitmap_reader_fuzz bri_reader_fuzz dxf_reader_fuzz database_tests entities_tests editing_tests --parallel "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/bitmap_corpus"
cp "$root"/fuzz/corpus/* "$work/corpus/"
cp "$root"/fuzz/bitmap_corpus/* "$work/bitmap_corpus/"
# Inputs that fail are kept in build-fuzz/artifacts.
mkdir -p "$san_build/artifacts"

# The fuzz run and the sanitized tests run side by side: the tests of a program in one process each
# (starting a sanitized process per test would cost more than the tests), the database tests split in two
# halves (gtest shards) so that no single process holds up the run. The tests that time a million entities
# are left to the plain build, where their timings mean something.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
names=() pids=()
run_job() {  # name, command...: runs in the background, output to $work/name.log
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
}
run_job drawing_reader_fuzz "$san_build/bin/drawing_reader_fuzz" \
  -max_total_time=60 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$san_build/artifacts/" "$work/corpus"
# The pictures' bitmap readers, half a minute from seed bitmaps of every depth.
run_job bitmap_reader_fuzz "$san_build/bin/bitmap_reader_fuzz" \
  -max_total_time=30 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$san_build/artifacts/" "$work/bitmap_corpus"
# The big raster file reader: a short run from its own seed files, beside the others.
mkdir "$work/bri_corpus"
cp "$root"/fuzz/bri_corpus/* "$work/bri_corpus/"
run_job bri_reader_fuzz "$san_build/bin/bri_reader_fuzz" \
  -max_total_time=20 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
  -artifact_prefix="$san_build/artifacts/bri-" "$work/bri_corpus"
# The DXF import's reader: half a minute from seed files of several versions, written by hand and by ezdxf.
mkdir "$work/dxf_corpus"
cp "$root"/fuzz/dxf_corpus/* "$work/dxf_corpus/"
run_job dxf_reader_fuzz "$san_build/bin/dxf_reader_fuzz" \
  -max_total_time=30 -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$san_build/artifacts/dxf-" "$work/dxf_corpus"
for shard in 0 1; do
  GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$shard run_job "database_tests_$shard" \
    "$san_build/bin/database_tests" --gtest_filter='-*Million*' --gtest_brief=1
done
run_job entities_tests "$san_build/bin/entities_tests" --gtest_brief=1
run_job editing_tests "$san_build/bin/editing_tests" --gtest_brief=1
san_failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    case ${names[$i]} in
      *_fuzz) grep -E '^Done [0-9]+ runs' "$work/${names[$i]}.log" || true ;;
      *) echo "${names[$i]} (sanitized): $(grep -E '^\[  PASSED  \]' "$work/${names[$i]}.log" | tail -n 1)" ;;
    esac
  else
    tail -n 80 "$work/${names[$i]}.log"
    echo "${names[$i]} failed under the sanitizers"
    san_failed=1
  fi
done
[ "$san_failed" = 0 ] || exit 1
unset LSAN_OPTIONS UBSAN_OPTIONS

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
