#!/usr/bin/env bash
# Times the main window's speed goals under Wine, side by side in one run:
# zarn.exe's start with 10,000 tasks against an empty window program, its
# private memory, and one refresh after a check of 10,000 tasks.
# Usage: bench/zarn_window_bench.sh [BUILD_DIR]   (default build/win64)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/win64}
if [ ! -f "$build/CMakeCache.txt" ]; then
  toolchain=mingw-x86_64
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" >/dev/null
fi
cmake --build "$build" --target zarn_window_bench
source "$root/scripts/wine-env" "$build" win64
# zarn.exe keeps its settings beside itself; the benchmark leaves none behind.
settings="$build/zarn.ini"
[ -e "$settings" ] && mv "$settings" "$settings.bench-saved"
zarn_at_exit 'rm -f "$settings"; [ -e "$settings.bench-saved" ] && mv "$settings.bench-saved" "$settings"' 
cd "$build"
# Inside a virtual desktop, as a user's session: no X window manager to wait
# for when a window maps.
"$ZARN_WINE" explorer /desktop=zarnbench,1200x760 zarn_window_bench.exe > zarn_window_bench.txt 2>&1 || true
cat zarn_window_bench.txt
