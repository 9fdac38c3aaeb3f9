#!/usr/bin/env bash
# Configures and builds the whole project into build/ (or the folder given as $BUILD_DIR): optimised, without
# debug information (configure a folder of your own with -DCMAKE_BUILD_TYPE=RelWithDebInfo or Debug to debug).
# With ZORVIX_CI=1 (continuous integration) the build is lighter: less optimisation and no benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# Compiler cache keys relative to the checkout, so that a clone in another folder reuses what a build of the
# same flags compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
opt=-O2
benchmarks=ON
if [ "${ZORVIX_CI:-0}" = 1 ]; then
  opt=-O1
  benchmarks=OFF
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" \
  -DZORVIX_BUILD_BENCHMARKS=$benchmarks >/dev/null
cmake --build "$build" --parallel "$(nproc)"
