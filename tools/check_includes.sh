#!/usr/bin/env bash
# The unity build compiles the sources of a target in batches, where a source that lacks an #include can
# borrow it from the one before it. This compiles engine sources one by one, unoptimised, to catch that.
#   tools/check_includes.sh        one thirty-second of the engine's sources, chosen by the checked-out commit
#                                  (the test command runs this, so every source is checked every few commits)
#   tools/check_includes.sh all    every engine source
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CHECK_BUILD_DIR:-$root/build-check}
source "$root/tools/compiler_cache.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O0" -DCMAKE_C_FLAGS="-O0" \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DZORVIX_UNITY_BUILD=OFF -DZORVIX_BUILD_TESTS=OFF -DZORVIX_BUILD_BENCHMARKS=OFF >/dev/null
# Every object file of an engine or plug-in source, in a stable order.
mapfile -t objects < <(ninja -C "$build" -t targets all | sed -n 's/^\(\(engine\|plugins\)\/[^:]*\.cpp\.o\): .*/\1/p' | sort)
if [ "${1:-}" != all ]; then
  slices=32
  commit=$(git -C "$root" rev-parse --short=8 HEAD 2>/dev/null || echo 0)
  slice=$(( 16#$commit % slices ))
  picked=()
  for i in "${!objects[@]}"; do
    if [ $(( i % slices )) = "$slice" ]; then picked+=("${objects[$i]}"); fi
  done
  objects=("${picked[@]}")
fi
echo "Compiling ${#objects[@]} engine sources one by one"
if ! ninja -C "$build" -j "$(nproc)" "${objects[@]}" >"$build/check.log" 2>&1; then
  grep -E -A5 'error' "$build/check.log" | head -60
  echo "An engine source does not compile on its own (see $build/check.log)"
  exit 1
fi
