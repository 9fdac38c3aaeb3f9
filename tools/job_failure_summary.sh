#!/usr/bin/env bash
# Tells, in a few lines, why a test or fuzz job failed: how it ended, the sanitizer's or libFuzzer's summary,
# the failed tests with the first lines of each failure, the input a fuzz target kept, the last lines it
# printed, and where its whole log is.
#   job_failure_summary.sh NAME EXIT_STATUS LOG [DEADLINE_SECONDS]
set -uo pipefail
name=$1 status=$2 log=$3 deadline=${4:-}
echo
echo "=== $name failed ==="
case $status in
  124) echo "stopped: still running after ${deadline:-its deadline} s (a hang or a run far too slow)" ;;
  137) echo "killed (signal 9): it did not stop after its deadline, or the system ran out of memory" ;;
  *) if [ "$status" -gt 128 ] 2>/dev/null; then
       echo "ended by signal $((status - 128)) (exit status $status)"
     else
       echo "exit status $status"
     fi ;;
esac
# The lines that say why: sanitizer and libFuzzer reports with their first frames, failed tests and their
# failure messages (the framework prints a failure as "file:line: Failure" followed by what differed).
awk '
  function show(line) { if (shown < 60) { print "  " line; shown++ } }
  /^==[0-9]+==ERROR: / || /^SUMMARY: / || /runtime error:/ || /^==[0-9]+== ERROR: libFuzzer/ ||
  /deadly signal/ || /^Test unit written to/ || /^artifact_prefix/ || /ALARM: working on the last Unit/ ||
  /out-of-memory/ || /^\[  FAILED  \]/ { show($0); frames = 4; next }
  /: Failure$/ { show($0); detail = 6; next }
  /^    #[0-9]+ / && frames > 0 { show($0); frames--; next }
  detail > 0 { show($0); detail--; next }
' "$log"
# A crash that the test framework did not reach the end of: the test that was running.
if ! grep -qE '^\[  (PASSED|FAILED)  \]' "$log" && grep -qE '^\[ RUN +\]' "$log"; then
  echo "  last test started: $(grep -E '^\[ RUN +\]' "$log" | tail -n 1 | sed 's/^\[ RUN *\] *//')"
fi
echo "  --- last lines ---"
tail -n 8 "$log" | sed 's/^/  /'
echo "  whole log: $log"
