#!/usr/bin/env bash
# Installs what the program needs, builds everything and starts Zorvix (arguments go to the program).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
if [ ! -x "$build/bin/zorvix" ]; then
  echo "The build did not make $build/bin/zorvix." >&2
  exit 1
fi
exec "$build/bin/zorvix" "$@"
