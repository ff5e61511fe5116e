# Sourced by the scripts that drive the real zarn.exe by keys: BUILD_DIR and
# OUT from their command line, the build's Wine session, and a scratch folder,
# the current one from here on, holding zarn.exe. The folder goes with the
# session's own clean-up (an EXIT trap of the caller's would replace it and
# leave the virtual display and the wineserver running).
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env" "$build"
work=$(mktemp -d)
zarn_at_exit 'rm -rf "$work"'
cd "$work" || exit 1
cp "$build/zarn.exe" .
