#!/usr/bin/env bash
# A soak of the real zarn.exe under wine64 on a fast clock (libfaketime):
# a schedule of tasks due at many patterns, each launching zarnmark.exe to
# leave a line in marks.txt, the schedule file edited twice during the run.
# bench/soak_report.py then compares what ran against its own reading of the
# schedules: minutes checked and missed, tasks run twice, launches against
# the expected count, reloads, and the spread of the check seconds.
#
# Usage: bench/soak.sh [--hours H] [--speed X] [--start 'YYYY-MM-DD HH:MM:SS']
#   --hours  simulated hours (default 24)
#   --speed  simulated seconds per real second (default 40: a launch costs
#            about 0.3 real seconds here, so a minute's launches end well
#            inside that minute)
#   --start  simulated start (default 2027-03-01 11:58:30, a Monday)
# Exits non-zero when the report finds a missed, doubled or unexpected run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZARN_BUILD_DIR:-$root/build}
hours=24
speed=40
start='2027-03-01 11:58:30'
inside=0
while [ $# -gt 0 ]; do
  case $1 in
    --hours) hours=$2; shift 2 ;;
    --speed) speed=$2; shift 2 ;;
    --start) start=$2; shift 2 ;;
    --inside) inside=1; shift ;;
    *) echo "usage: bench/soak.sh [--hours H] [--speed X] [--start 'YYYY-MM-DD HH:MM:SS']" >&2; exit 2 ;;
  esac
done

folder="$build/soak"
source "$root/scripts/wine-settings"
# A prefix of its own, booted on the real clock before the fast one starts.
zarn_wine_settings win64 "$build/soak-wineprefix"
wine=$ZARN_WINE
export TZ=UTC

# Simulated seconds since the epoch; under the wrapper `date` reads the
# shared fast clock.
at() { date -d "$1" +%s; }
wait_until() {
  while [ "$(date +%s)" -lt "$1" ]; do sleep 2; done
}

# --- Inside the fast clock: run Zarn, edit the schedule twice, stop. ---
if [ $inside = 1 ]; then
  cd "$folder"
  begin=$(at "$start")
  end=$((begin + hours * 3600))
  # The edits land at second 30, half a minute away from any check.
  edit1=$(( (begin + hours * 1200) / 60 * 60 + 30 ))
  edit2=$(( (begin + hours * 2400) / 60 * 60 + 30 ))
  # Wine's drive Z: is the root of the file system.
  "$wine" zarn.exe "Z:${folder//\//\\}\\schedule.xml" --auto-start >zarn.out 2>&1 &
  zarn=$!
  for edit in "2 $edit1" "3 $edit2"; do
    set -- $edit
    wait_until "$2"
    cp "schedule-$1.xml" schedule.tmp
    mv -f schedule.tmp schedule.xml
    echo "$1	$(date '+%Y-%m-%d %H:%M:%S')" >>edits.tsv
  done
  wait_until "$end"
  echo "$(date '+%Y-%m-%d %H:%M:%S')" >stopped.txt
  wineserver -k || true
  wait "$zarn" 2>/dev/null || true
  exit 0
fi

# --- Outside: build, lay out the folder, boot Wine, run the fast clock. ---
"$root/scripts/install-deps"
"$root/scripts/windows-build" "$build" win64 zarn zarnmark >/dev/null

rm -rf "$folder"
mkdir -p "$folder"
cp "$build/win64/zarn.exe" "$build/win64/zarnmark.exe" "$folder/"
# Debug level: every check writes "check start", so checks can be counted.
printf '[Default]\r\nLogLevel=1\r\nLogWriteToEventLogItem=0\r\n' >"$folder/zarn.ini"

# Three versions of the schedule: the first is read at the start, the other
# two replace it during the run. Each task marks marks.txt with its name.
begin=$(at "$start")
weekday=$(date -d "$start" +%w)
next_weekday=$(( (weekday + 1) % 7 ))
next_day=$(date -d "$start 1 day" +%-d)
task() {  # name minute hour dayofmonth month dayofweek
  printf "  <task name='%s'>\n    <command>zarnmark.exe</command>\n" "$1"
  printf "    <parameter>marks.txt %s</parameter>\n" "$1"
  printf "    <minute>%s</minute>\n    <hour>%s</hour>\n" "$2" "$3"
  printf "    <dayofmonth>%s</dayofmonth>\n    <month>%s</month>\n" "$4" "$5"
  printf "    <dayofweek>%s</dayofweek>\n  </task>\n" "$6"
}
schedule() {  # version
  echo "<?xml version='1.0' encoding='UTF-8'?>"
  echo "<zarntab version='1.1'>"
  task every-minute '*' '*' '*' '*' '*'
  if [ "$1" = 1 ]; then
    task every-5-by-list 0,5,10,15,20,25,30,35,40,45,50,55 '*' '*' '*' '*'
    task hourly 7 '*' '*' '*' '*'
  else
    task every-5-by-list 2,17,32,47 '*' '*' '*' '*'
    task hourly 8 '*' '*' '*' '*'
  fi
  [ "$1" = 3 ] || task working-hours 30 9-17 '*' '*' '*'
  if [ "$1" = 3 ]; then
    task one-weekday 45 '*' '*' '*' "$next_weekday"
  else
    task one-weekday 45 '*' '*' '*' "$weekday"
  fi
  task day-of-month 20 '*' "$next_day" '*' '*'
  task 毎日の集計 55 12 '*' 1-3 '*'
  task never-in-this-month 0 '*' '*' "$(( $(date -d "$start" +%-m) % 12 + 1 ))" '*'
  [ "$1" = 2 ] && task added-later 10,40 '*' '*' '*' '*'
  [ "$1" = 3 ] && task added-later 3-5,33-35 '*' '*' '*' '*'
  echo "</zarntab>"
}
for version in 1 2 3; do
  schedule $version >"$folder/schedule-$version.xml"
done
cp "$folder/schedule-1.xml" "$folder/schedule.xml"
: >"$folder/edits.tsv"
# File time stamps stay on the real clock under the wrapper, which only
# moves forward: each edit is newer than the file it replaces.

# Wine boots and updates its prefix on the real clock (its own time-outs
# expire early on a fast one), and has ended before the fast clock starts;
# then everything, the wineserver included, runs under one wrapper.
source "$root/scripts/wine-session"
zarn_wine_session win64 "$build/soak-wineprefix" soak || exit 1
# The session's wineserver keeps the real clock; the fast one must start its
# own, or Zarn's timers would run on the real clock.
zarn_stop_wineserver ||
  { echo "soak: the session's wineserver did not end within 60 seconds" >&2; exit 1; }

echo "soak: $hours simulated hours from $start at x$speed (about $((hours * 3600 / speed / 60 + 1)) real minutes)"
real_start=$(date +%s)
# File times stay real (NO_FAKE_STAT): Wine compares its configuration
# file's time with the one it stored at boot, and would update the prefix
# again under the fast clock. The soak runs the x86_64 programs: emulated,
# a 32-bit launch takes about twice as long, and a minute's launches would
# no longer end inside the simulated minute at this speed.
NO_FAKE_STAT=1 FAKETIME_DONT_RESET=1 timeout $((hours * 3600 / speed + 600)) faketime -f "@$start x$speed" \
  bash "$0" --inside --hours "$hours" --speed "$speed" --start "$start" \
  2> >(grep -v 'libfaketime.so.1.*cannot be preloaded' >&2)
echo "soak: ran $(( $(date +%s) - real_start )) real seconds"

python3 "$root/bench/soak_report.py" "$folder" | tee "$folder/report.txt"
exit "${PIPESTATUS[0]}"
