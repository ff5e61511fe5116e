#!/usr/bin/env bash
# scripts/check-rooms passes on this tree and fails, naming the file and the
# include, on a copy whose lower room includes a room above it, or that has
# a folder in no room.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-rooms"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$root"

copy() {  # a copy of the rooms, fresh for each case
  rm -rf "$work/tree" && mkdir "$work/tree"
  (cd "$root" && tar cf - base engine native platform ui zarn.cpp) | tar xf - -C "$work/tree"
}
expect_failure() {  # case, expected text of the message
  if "$check" "$work/tree" 2>"$work/out"; then
    echo "check-rooms passed $1"; exit 1
  fi
  grep -qF -- "$2" "$work/out" || { echo "check-rooms on $1 said:"; cat "$work/out"; exit 1; }
}

copy
printf '#include "engine/scheduler/zarn_manage.h"\n' >>"$work/tree/engine/fields/field_parser.cpp"
expect_failure "the fields including the scheduler" \
  'engine/fields/field_parser.cpp: #include "engine/scheduler/zarn_manage.h": room engine/fields/ includes engine/scheduler/'

copy
printf '#include "ui/main.h"\n' >>"$work/tree/ui/components/GridX.h"
expect_failure "a component including the program's window" 'ui/components/GridX.h: #include "ui/main.h"'

copy
printf '#include "platform/win32_handle.h"\n' >>"$work/tree/engine/format.h"
expect_failure "the engine including the platform" 'engine/format.h: #include "platform/win32_handle.h"'

copy
mkdir "$work/tree/engine/stray" && : >"$work/tree/engine/stray/loose.h"
expect_failure "a folder that is no room" "engine/stray/loose.h: its folder is no room"

echo "check-rooms: every case as expected"
