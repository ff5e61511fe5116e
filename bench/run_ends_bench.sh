#!/usr/bin/env bash
# Times following real programs under Wine: one check of the main window
# starts a hundred programs that end together; prints the ends recorded and
# the window's worst answer to a message meanwhile.
# Usage: bench/run_ends_bench.sh [BUILD_DIR]   (default build/win64)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/win64}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" >/dev/null
fi
cmake --build "$build" -j8 --target run_ends_bench
source "$root/scripts/wine-env" "$build" win64
# The window keeps its settings beside the executable; the benchmark leaves none behind.
settings="$build/run_ends_bench.ini"
[ -e "$settings" ] && mv "$settings" "$settings.bench-saved"
zarn_at_exit 'rm -f "$settings"; [ -e "$settings.bench-saved" ] && mv "$settings.bench-saved" "$settings"'
cd "$build"
status=0
# Inside a virtual desktop, as a user's session; the run waits for itself at
# most three minutes (its own waits are bounded below that).
timeout 180 "$ZARN_WINE" explorer /desktop=zarnrunends,1200x760 run_ends_bench.exe > run_ends_bench.txt 2>&1 || status=$?
cat run_ends_bench.txt
exit $status
