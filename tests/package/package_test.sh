#!/usr/bin/env bash
# The distribution as a user gets it: scripts/package builds the zip, which
# must hold the 32-bit programs, the help page with everything it links, the
# example schedule and the read-me; unpacked into a folder whose path has a
# space and Japanese characters, the programs run from there (the x86_64
# build of the same files where 32-bit Wine cannot run) and keep their INI,
# their log folder and their help page beside the executable, whatever the
# current folder.
#
# Usage: package_test.sh BUILD_ROOT   (holding win32/ and, for wine64, win64/)
# Every wait is bounded: a step that runs out of time fails with what it
# waited for.
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
# The 32-bit programs run under user-mode emulation where the kernel refuses
# 32-bit code.
how=$("$root/scripts/which-build")
if [ "$how" = win32-emulated ] && [ -z "${ZARN_I386_NAMESPACE:-}" ]; then
  exec "$root/scripts/i386-namespace" "$0" "$@"
fi
scratch=$(mktemp -d)
failed=0
fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

# --- The archive ---
zip=$(ZARN_BUILD_DIR="$build" timeout 1800 "$root/scripts/package" "$scratch/dist" | tail -n 1)
[ -f "$zip" ] || { echo "FAIL archive: scripts/package made no archive within 30 minutes"; exit 1; }
version=$("$root/scripts/version")
name="zarn-$version"
[ "$(basename "$zip")" = "$name.zip" ] || fail archive "named $(basename "$zip"), expected $name.zip"
listing=$(unzip -Z1 "$zip" 2>/dev/null)
for entry in zarn.exe zarncheck.exe zarnmark.exe zarntab.xml readme.txt doc/index.html \
  $(grep -oE '(src|href)="[^"#:]+"' "$root/doc/index.html" | sed -E 's/^[a-z]+="(.*)"$/doc\/\1/' | sort -u); do
  grep -qxF "$name/$entry" <<<"$listing" || fail contents "no $name/$entry in the archive"
done
[ -z "$(grep -v "^$name/" <<<"$listing")" ] || fail contents "entries outside $name/"

folder="$scratch/ザーン 試験/$name"
mkdir -p "$scratch/ザーン 試験"
unzip -q "$zip" -d "$scratch/ザーン 試験" || fail unpack "unzip failed"
for program in zarn zarncheck zarnmark; do
  file "$folder/$program.exe" | grep -q 'PE32 executable.*Intel 80386' ||
    fail contents "$program.exe is not the 32-bit program: $(file -b "$folder/$program.exe")"
done
for text in readme.txt zarntab.xml; do
  [ "$(grep -c $'\r$' "$folder/$text")" = "$(wc -l <"$folder/$text")" ] ||
    fail contents "$text does not end every line in CR LF"
done
iconv -f CP932 -t UTF-8 "$folder/readme.txt" 2>/dev/null | grep -q "Zarn ver\.$version" ||
  fail contents "readme.txt is not code page 932 text naming version $version"

# --- The programs, run from the unpacked folder ---
arch=win32
if [ "$how" = win64 ]; then
  echo "package: 32-bit Wine cannot run here, nor under emulation: the x86_64 programs run"
  arch=win64
  "$root/scripts/windows-build" "$build" win64 zarn zarncheck zarnmark >/dev/null
  for program in zarn zarncheck zarnmark; do
    cp "$build/win64/$program.exe" "$folder/$program.exe"
  done
fi
# Whatever is left of this test's jobs goes too, so that the wait ends; the
# scratch folder, prefix and all, once Wine has ended.
end_jobs() {
  kill -9 $(jobs -p) 2>/dev/null
  wait 2>/dev/null
  return 0
}
# A fresh prefix: the test's own file associations stay out of every other.
source "$root/scripts/wine-session"
zarn_wine_session "$arch" "$scratch/wineprefix" package || { rm -rf "$scratch"; exit 1; }
zarn_at_exit end_jobs
zarn_after_exit 'cd / && rm -rf "$scratch"'
loader=$ZARN_WINE
winpath() { timeout 60 "$loader" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# The help action hands the page to the program associated with ".htm":
# here a batch file that writes down what it was given.
cat >"$scratch/browser.bat" <<'BAT'
@echo [%1] [%2]>> "%~dp0browser.txt"
BAT
cat >"$scratch/browser.reg" <<REG
REGEDIT4

[HKEY_CLASSES_ROOT\\.htm]
@="zarntest.page"

[HKEY_CLASSES_ROOT\\zarntest.page\\shell\\open\\command]
@="\\"$(winpath "$scratch/browser.bat" | sed 's/\\/\\\\/g')\\" \\"%1\\""
REG
timeout 120 "$loader" regedit /S "$(winpath "$scratch/browser.reg")" >/dev/null 2>&1
[ $? = 124 ] && fail wine "regedit did not take the browser association within 2 minutes"

# Started from another folder, as a shortcut or a command prompt would.
elsewhere="$scratch/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere" || exit 1
timeout 120 "$loader" "$(winpath "$folder/zarncheck.exe")" "$(winpath "$folder/zarntab.xml")" >check.out 2>&1
status=$?
[ $status = 0 ] || fail zarncheck "exit status $status on the example: $(iconv -f CP932 -t UTF-8 check.out)"

# Started at second 30 to 44: time for the help page before the first
# check, at second 2 of the next minute.
while [ "$(date +%-S)" -lt 30 ] || [ "$(date +%-S)" -ge 45 ]; do sleep 1; done
"$loader" "$(winpath "$folder/zarn.exe")" "$(winpath "$folder/zarntab.xml")" --auto-start \
  >/dev/null 2>&1 &
zarn=$!
# F1 opens the help page beside the executable, its whole path one argument.
# Pressed before the first check: the console windows of the launches that
# follow take the keyboard.
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarn ver' 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
  fail help "no Zarn window within 60 seconds"
else
  # Wine takes the focus a moment after the X server gives it.
  for _ in 1 2 3; do
    timeout 20 xdotool windowfocus --sync "$window" sleep 0.5 key F1 2>/dev/null
    for _ in $(seq 10); do [ -s "$scratch/browser.txt" ] && break 2; sleep 0.5; done
  done
  expected="[\"$(winpath "$folder/doc/index.html")\"] []"
  opened=$(iconv -f CP932 -t UTF-8 "$scratch/browser.txt" 2>/dev/null | tr -d '\r' | head -n 1)
  [ "$opened" = "$expected" ] || fail help "the browser got '$opened', expected '$expected'"
fi

# The check launches the tasks in the file's order: the failing task's line
# comes a launch or two after the mark's.
log=""
log_text() { iconv -f CP932 -t UTF-8 "$log" 2>/dev/null; }
for _ in $(seq 90); do
  log=$(ls "$folder"/log/*.log 2>/dev/null | tail -n 1)
  [ -n "$log" ] && grep -q $'動作確認の印\tOK, executed' <(log_text) && grep -q $'失敗する例\t' <(log_text) && break
  sleep 1
done
grep -q $'動作確認の印\tOK, executed' <(log_text) ||
  fail log "no run of the example's mark task in ${log:-the log folder} within 90 seconds"
grep -q $'失敗する例\t' <(log_text) ||
  fail log "no line of the example's failing task in ${log:-the log folder} within 90 seconds"

# Closing writes the INI beside the executable.
timeout 60 "$loader" taskkill /im zarn.exe >/dev/null 2>&1
for _ in $(seq 20); do kill -0 $zarn 2>/dev/null || break; sleep 0.5; done
kill -0 $zarn 2>/dev/null && fail close "Zarn did not end within 10 seconds of WM_CLOSE"
grep -q '^\[Position\]' "$folder/zarn.ini" 2>/dev/null || fail ini "no zarn.ini with [Position] beside zarn.exe"
grep -q '^LogLevel=0' "$folder/zarn.ini" 2>/dev/null || fail ini "no LogLevel=0 in zarn.ini"
leftovers=$(ls "$elsewhere" | grep -vxE 'check.out|marks.txt')
[ -z "$leftovers" ] || fail beside "written to the current folder instead: $leftovers"
grep -q $'動作確認の印\t' <(iconv -f CP932 -t UTF-8 "$elsewhere/marks.txt" 2>/dev/null) ||
  fail launch "the mark task left no line in the current folder's marks.txt"

if [ $failed -gt 0 ]; then
  echo "package: $failed check(s) failed"
  exit 1
fi
programs="the 32-bit programs"
[ "$arch" = win32 ] || programs="the x86_64 programs of the same sources"
echo "package: $(basename "$zip") unpacked into '$(basename "$(dirname "$folder")")': $programs run there"
