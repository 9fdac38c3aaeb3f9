#!/usr/bin/env bash
# Configures and builds the whole project into build/ (or the folder given as $BUILD_DIR), optimised and
# without debug information; arguments go to the build (`tools/build.sh --target zorvix` builds the program
# and what it needs) (configure a folder of your own with -DCMAKE_BUILD_TYPE=RelWithDebInfo or Debug
# to debug). The README's two commands and continuous integration build with these same flags, so that a
# build made before a change is pushed leaves the compiler cache warm for the integration run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
source "$root/tools/compiler_cache.sh"
# clang: it compiles the test programs in about half the time GCC takes (the sanitizer build uses it too;
# the include check compiles engine sources with GCC, so both compilers keep reading the code).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build" --parallel "$(nproc)" "$@"
