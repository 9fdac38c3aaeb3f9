#!/usr/bin/env bash
# Runs the test command's two test stages again and again on what is already built (the sanitized runs, then
# the plain build's ctest), each run confined to the given processors, to find a failure that shows only now
# and then: tools/repeat_runs.sh RUNS [CPUS], e.g. `tools/repeat_runs.sh 10 0,1` for ten runs on two cores.
# One line per run says how each stage ended and how long it took; the logs of every run are kept in
# build-fuzz/repeat-runs/ (a failing sanitized job's log also in build-fuzz/artifacts/). Ends with 1 if any
# run failed. Several of these can run side by side from separate clones, each on its own processors.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:?how many runs}
cpus=${2:-0,1}
build=${BUILD_DIR:-$root/build}
# ctest runs as many tests at once as there are processors given.
jobs=$(taskset -c "$cpus" nproc) || exit 2
logs=${SANITIZE_BUILD_DIR:-$root/build-fuzz}/repeat-runs/$(date +%Y%m%d-%H%M%S)
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen
failures=0
for ((run = 1; run <= runs; run++)); do
  start=$SECONDS
  sanitized=0
  taskset -c "$cpus" env SANITIZED_RUNS_NO_BUILD=1 "$root/tools/sanitized_runs.sh" >"$logs/run$run-sanitized.log" 2>&1 ||
    sanitized=$?
  middle=$SECONDS
  plain=0
  taskset -c "$cpus" ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 \
    --no-tests=error -E '_shard_[0-9]+_of_[0-9]+$' >"$logs/run$run-ctest.log" 2>&1 || plain=$?
  line="run $run on $cpus at $(date -d "-$((SECONDS - start)) seconds" +%H:%M:%S): sanitized $sanitized"
  line+=" ($((middle - start)) s), ctest $plain ($((SECONDS - middle)) s), load $(cut -d' ' -f1 /proc/loadavg)"
  echo "$line" | tee -a "$logs/summary.txt"
  [ "$sanitized" = 0 ] && [ "$plain" = 0 ] || failures=$((failures + 1))
done
echo "$failures of $runs runs failed; logs in $logs"
[ "$failures" = 0 ]
