#!/usr/bin/env bash
# End-to-end tests of zarnmark through the real executable: the command-line
# errors, a file created and appended to in a folder with a space and Japanese
# characters, and lines kept whole when many copies mark one file at once.
#
# Usage: zarnmark_cli_test.sh EXECUTABLE [RUNNER...]
set -u

exe=$(realpath "$1")
shift
runner=("$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

failed=0
fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

# Rejected command lines: exit status, a message, and no file left behind.
# Columns: case name, expected status, expected start of the message, arguments.
while IFS='|' read -r name status message args; do
  read -ra argv <<<"$args"
  "${runner[@]}" "$exe" "${argv[@]}" >out.txt 2>err.txt
  actual=$?
  [ "$actual" = "$status" ] || fail "$name" "exit status $actual, expected $status"
  grep -q "^zarnmark: $message" err.txt || fail "$name" "message: $(cat err.txt)"
  [ -s out.txt ] && fail "$name" "wrote to standard output"
  [ -e marks.txt ] && fail "$name" "created a file" && rm -f marks.txt
done <<'CASES'
no arguments|2|usage: zarnmark FILE NAME|
file only|2|usage: zarnmark FILE NAME|marks.txt
three arguments|2|usage: zarnmark FILE NAME|marks.txt one two
missing folder|1|cannot open .*missing|missing/marks.txt one
CASES

# One line is "NAME<TAB>yyyy-mm-dd hh:mm:ss<CR><LF>", the name in code page 932.
folder="作業 フォルダ"
mkdir "$folder"
file="$folder/印.txt"
name="テスト 1"
before=$(date '+%Y-%m-%d %H:%M:%S')
"${runner[@]}" "$exe" "$file" "$name" 2>err.txt || fail create "exit status $?: $(cat err.txt)"
"${runner[@]}" "$exe" "$file" second 2>err.txt || fail append "exit status $?: $(cat err.txt)"
after=$(date '+%Y-%m-%d %H:%M:%S')

if [ ! -f "$file" ]; then
  fail create "no file $file"
else
  [ "$(grep -c $'\r$' "$file")" = 2 ] || fail lines "expected two lines ending in CR LF"
  first=$(sed -n 1p "$file" | tr -d '\r' | iconv -f CP932 -t UTF-8)
  second=$(sed -n 2p "$file" | tr -d '\r')
  [ "${first%%$'\t'*}" = "$name" ] || fail create "name: '$first'"
  [ "${second%%$'\t'*}" = second ] || fail append "name: '$second'"
  for line in "$first" "$second"; do
    stamp=${line#*$'\t'}
    [[ "$stamp" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] ||
      fail stamp "not a local time: '$stamp'"
    [[ ! "$stamp" < "$before" && ! "$stamp" > "$after" ]] ||
      fail stamp "'$stamp' not between $before and $after"
  done
fi

# Tasks of one minute start together: every line must arrive, none torn.
copies=12
for i in $(seq $copies); do
  "${runner[@]}" "$exe" shared.txt "task-$i" 2>>err.txt &
done
wait
lines=$(tr -d '\r' <shared.txt | grep -cE '^task-[0-9]+'$'\t''[0-9-]{10} [0-9:]{8}$')
[ "$lines" = $copies ] || fail concurrent "$lines well-formed lines of $copies: $(cat err.txt)"
[ "$(tr -d '\r' <shared.txt | cut -f1 | sort -u | wc -l)" = $copies ] ||
  fail concurrent "names lost or repeated"

if [ $failed -gt 0 ]; then
  echo "zarnmark: $failed check(s) failed"
  exit 1
fi
echo "zarnmark: all checks passed"
