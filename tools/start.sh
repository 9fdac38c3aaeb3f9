#!/usr/bin/env bash
# Installs what the program needs, builds everything and starts Zorvix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
if [ -x "$build/bin/zorvix" ]; then
  exec "$build/bin/zorvix" "$@"
fi
echo "The Zorvix program is not built yet: this version holds the CAD engine library only,"
echo "which has been built into $build/bin. Run tools/test.sh to run its tests."
