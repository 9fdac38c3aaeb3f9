#!/usr/bin/env bash
# Builds the sanitizer build and runs in it the fuzz targets and the test programs, side by side. Run by the
# test command after the plain build; it can also be run alone (SANITIZED_RUNS_NO_BUILD=1 runs what is already
# built), under `taskset -c 0,1` to stand for a two-core machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/compiler_cache.sh"
export QT_QPA_PLATFORM=offscreen
san_script_start=$SECONDS

# The sanitizer build (clang): the fuzz targets and every test program (the engine's, the DXF plug-in's
# and the program's, with the program itself and its driver, which the program's tests start), with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer on everything they link. Any memory error,
# leak or undefined behaviour fails the run. The fuzz targets run from their committed seeds; a crash, a
# sanitizer report or a drawing the drawing reader accepts that does not save, reopen and save the same
# bytes fails them.
san_build=${SANITIZE_BUILD_DIR:-$root/build-fuzz}
# Built with light optimisation and line tables only: enough for the sanitizers' stack traces, and quicker
# to compile than an optimised or full debug build. The engine's code runs several times faster than without
# optimisation (the fuzz runs try that many more inputs, the sanitized tests end sooner), for about a quarter
# more compile time; the test programs' own code stays unoptimised (tests/CMakeLists.txt).
[ -n "${SANITIZED_RUNS_NO_BUILD:-}" ] || cmake -S "$root" -B "$san_build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORVIX_BUILD_FUZZERS=ON -DZORVIX_SANITIZE=ON -DZORVIX_BUILD_TESTS=ON -DZORVIX_BUILD_BENCHMARKS=OFF >/dev/null
# Only what runs below is built (each test program brings the libraries, plug-ins and programs it runs).
san_tests=(foundation_tests tin_tests database_tests entities_tests editing_tests view_tests api_tests api_host_tests
  api_binding_tests platform_tests dialogs_tests commands_tests dxf_tests tmv_tests vector_import_tests app_tests)
[ -n "${SANITIZED_RUNS_NO_BUILD:-}" ] || cmake --build "$san_build" --target drawing_reader_fuzz bitmap_reader_fuzz bri_reader_fuzz dxf_reader_fuzz dxf_import_fuzz tmv_reader_fuzz \
  hatch_pattern_fuzz recent_files_fuzz tin_reader_fuzz tin_text_fuzz hpgl_reader_fuzz ai_reader_fuzz "${san_tests[@]}" --parallel "$(nproc)"
echo "sanitizer build: $((SECONDS - san_script_start)) s"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Inputs that fail are kept in build-fuzz/artifacts, and so is the whole log of every job that fails (the job's
# name, then the time of the run), so that both outlive the run.
artifacts=$san_build/artifacts
mkdir -p "$artifacts"
run_stamp=$(date +%Y%m%d-%H%M%S)

# The fuzz runs and the sanitized tests run side by side, a few processes per core at most (a sanitized
# test program holds up to a gigabyte): the test programs first, the longest first, then the fuzz runs. The tests of a program run in one process (starting a sanitized process per test would
# cost more than the tests), the long programs split into a few processes (gtest shards), so that no single
# process holds up the run. Every test runs here once, except those that time work or measure memory
# (tests/measure_tests.txt), which are left to the plain build, where their figures mean something.
# AddressSanitizer records eight frames of the stack of each allocation and release instead of thirty: the
# recording is much of what a sanitized test spends, and eight frames name the code that made or freed the
# memory (run a failing test again with ASAN_OPTIONS=malloc_context_size=30 for the whole stack).
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=8}
san_start=$SECONDS
max_jobs=$(( $(nproc) + 2 ))
# A job that has not ended after this many seconds is stopped and fails (a hang must not hold the run until
# the integration's own limit, which would cut the run off with nothing said): far above the longest job on
# two busy cores.
job_deadline=${SANITIZED_JOB_DEADLINE:-2700}
names=()
run_job() {  # name, command...: runs in the background, output to $work/name.log, status to $work/name.status
  local name=$1
  shift
  while [ "$(jobs -pr | wc -l)" -ge "$max_jobs" ]; do
    wait -n || true
  done
  ( status=0; started=$SECONDS
    echo "$((started - san_start))" >"$work/$name.started"
    timeout --kill-after=30 "$job_deadline" "$@" >"$work/$name.log" 2>&1 || status=$?
    echo "$((SECONDS - started))" >"$work/$name.seconds"
    echo "$status" >"$work/$name.status" ) &
  names+=("$name")
}
# A fuzz run: the target for a set time from a copy of its committed seeds (the inputs it adds go to the
# copy). The times are short (a check of every push, within the two-core budget of the whole run); longer
# runs are for a developer's machine. libFuzzer's plain schedule: its default (entropic) one, for targets that reach thousands of edges,
# spends more of a short run on its bookkeeping of rare features than on the inputs, and reaches less code.
run_fuzz() {  # target, seconds, largest input, seed folder under fuzz/, more libFuzzer options...
  local target=$1 seconds=$2 max_len=$3 seeds=$4
  shift 4
  mkdir "$work/$target.corpus"
  cp "$root/fuzz/$seeds"/* "$work/$target.corpus/"
  run_job "$target" "$san_build/bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="$max_len" \
    -entropic=0 -print_final_stats=1 -artifact_prefix="$san_build/artifacts/$target-" "$@" "$work/$target.corpus"
}
run_shards() {  # name, shard count, command...: the program's tests split into that many processes
  local name=$1 count=$2 shard
  shift 2
  for ((shard = 0; shard < count; shard++)); do
    GTEST_TOTAL_SHARDS=$count GTEST_SHARD_INDEX=$shard run_job "${name}_$shard" "$@"
  done
}
bin=$san_build/bin
# The tests that time work or measure memory run in the plain build only (below).
measure=$(tr -d '[:space:]' <"$root/tests/measure_tests.txt")
# The drawing reader's damaged-counts test reads a drawing damaged at every offset: by far the longest under
# the sanitizers, it starts first, in a process of its own.
file_damage='DrawingFileTest.WrongCountsLengthsAndIdsAreRefusedOrReadSafely'
run_job database_file_damage "$bin/database_tests" --gtest_filter="$file_damage" --gtest_brief=1
# The DXF tests read, save and draw the real files of other programs with ezdxf: the longest program here.
run_shards dxf_tests 3 "$bin/dxf_tests" --gtest_filter="-$measure" --gtest_brief=1
# The program's user run through every calibration mode is its longest test: a process of its own.
user_run='UserRunTest.EachCalibrationModeGivesTheTrueWall'
run_job app_tests_user_run "$bin/app_tests" --gtest_filter="$user_run" --gtest_brief=1
run_shards app_tests 3 "$bin/app_tests" --gtest_filter="-$user_run:$measure" --gtest_brief=1
run_job database_tests "$bin/database_tests" --gtest_filter="-$measure:$file_damage" --gtest_brief=1
run_job commands_tests "$bin/commands_tests" --gtest_filter="-$measure" --gtest_brief=1
run_shards view_tests 2 "$bin/view_tests" --gtest_filter="-$measure" --gtest_brief=1
for program in entities_tests foundation_tests dialogs_tests; do
  run_job "$program" "$bin/$program" --gtest_filter="-$measure" --gtest_brief=1
done
# The engine tests attach the engine afresh at folders of their own, which loads the image library and
# unloads it again; the C++ libraries it brings keep allocations of their start-up that nothing can name once
# they are unloaded. A program keeps the image library for the whole process: so does this one.
LD_PRELOAD=libfreeimage.so.3 run_shards api_tests 2 "$bin/api_tests" --gtest_filter="-$measure" --gtest_brief=1
for program in editing_tests tin_tests api_host_tests vector_import_tests tmv_tests platform_tests; do
  run_job "$program" "$bin/$program" --gtest_filter="-$measure" --gtest_brief=1
done
# The binding tests unload the engine, and with it the toolkit it brought in, whose hash library's OpenMP
# runtime leaves its start-up allocation behind; once unloaded, no suppression can name it (its frames
# belong to no module any more): the runtime is kept loaded for the whole process, as it is in a program
# that uses the toolkit itself.
LD_PRELOAD=libgomp.so.1 run_job api_binding_tests "$bin/api_binding_tests" --gtest_brief=1
# The fuzz runs last a set time whatever share of the processors they get: they fill the end of the run.
# The drawing reader, from memory images and files of drawings (one of them holds every entity kind).
run_fuzz drawing_reader_fuzz 20 65536 corpus
# The readers that loop over what a file asks for (DXF, plots, Illustrator) stop an input after a minute:
# an input that loops for ever fails the run then, while one that is only slow, under the sanitizers on two
# busy cores (a few milliseconds each on a quiet machine), never does.
# The DXF import's reader, from seed files of several versions, written by hand and by ezdxf.
run_fuzz dxf_reader_fuzz 12 65536 dxf_corpus -timeout=60
# The whole DXF import into a drawing of the engine and the export of that drawing, read back, from small
# seed files of every entity kind the import converts (fuzz/make_dxf_import_seeds.py writes them).
run_fuzz dxf_import_fuzz 12 65536 dxf_import_corpus -timeout=60
# The Tolmar drawing import, from seed files of both generations written by the tests' writers.
run_fuzz tmv_reader_fuzz 6 65536 tmv_corpus
# The pictures' bitmap readers, from seed bitmaps of every depth.
run_fuzz bitmap_reader_fuzz 7 4096 bitmap_corpus
# The big raster file reader, from its own seed files.
run_fuzz bri_reader_fuzz 7 16384 bri_corpus
# Hatch pattern text and the fill it drives, from patterns of the program's own pattern file.
run_fuzz hatch_pattern_fuzz 8 4096 hatch_corpus
# The recent-files list file, from files of two versions.
run_fuzz recent_files_fuzz 6 16384 recent_files_corpus
# The surface record of .tin files and TIN entities, from records of an empty, a small and a gridded surface.
run_fuzz tin_reader_fuzz 8 65536 tin_corpus
# The surface's text files (triangle lists and points files), from a few small files of each layout.
run_fuzz tin_text_fuzz 6 16384 tin_text_corpus
# The plot reader, from small plots, PJL and PCL jobs; the Illustrator reader, from small files.
run_fuzz hpgl_reader_fuzz 6 16384 hpgl_corpus -timeout=60
run_fuzz ai_reader_fuzz 5 16384 ai_corpus -timeout=60
wait
# Every job that passed first, one line each (a test program's with how long it ran); then the failed ones, last, so that what went wrong is what a
# reader sees at the end of the run: the job, how it ended, the first lines that say why, and where its whole
# log and any input that made a fuzz target fail are kept.
failed=()
for name in "${names[@]}"; do
  if [ "$(cat "$work/$name.status")" = 0 ]; then
    case $name in
      *_fuzz) echo "$name: $(grep -E '^Done [0-9]+ runs' "$work/$name.log" || true)" ;;
      *) echo "$name (sanitized): $(grep -E '^\[  PASSED  \]' "$work/$name.log" | tail -n 1)" \
        "($(cat "$work/$name.seconds") s from $(cat "$work/$name.started") s)" ;;
    esac
  else
    failed+=("$name")
  fi
done
echo "sanitized runs: $((SECONDS - san_start)) s"
[ ${#failed[@]} = 0 ] && exit 0
for name in "${failed[@]}"; do
  kept=$artifacts/$name-$run_stamp.log
  cp "$work/$name.log" "$kept"
  "$root/tools/job_failure_summary.sh" "$name" "$(cat "$work/$name.status")" "$kept" "$job_deadline"
done
echo "failed under the sanitizers: ${failed[*]}"
exit 1
