#!/usr/bin/env bash
# End-to-end tests of zarncheck through the real executable: each case of
# zarncheck/cases.tsv runs in a scratch folder holding the fixtures, and its
# standard output, standard error and exit status are compared with the
# expected ones.
#
# Usage: zarncheck_cli_test.sh EXECUTABLE [RUNNER...]
# With a runner (scripts/wine-run for the Windows build) the program writes code page
# 932 with CR LF line ends, a character that code page lacks as <U+XXXX>
# (NAME.cp932.out and .err where that matters); without one, UTF-8.
set -u

exe=$(realpath "$1")
shift
runner=("$@")
here=$(cd "$(dirname "$0")/zarncheck" && pwd)
usage=$'usage: zarncheck [--from YYYY-MM-DDTHH:MM] [--next N] FILE\n       zarncheck --explain FILE\n       zarncheck --fix FILE'

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$here"/*.xml "$scratch"/
cd "$scratch" || exit 1

# Output as UTF-8 with LF line ends, whatever the build.
normalise() {
  if [ ${#runner[@]} -gt 0 ]; then
    tr -d '\r' | iconv -f CP932 -t UTF-8
  else
    cat
  fi
}

passed=0
failed=0
ok=1
fail() {
  echo "FAIL $1: $2"
  ok=0
}
tally() {
  if [ $ok = 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

# Columns, tab-separated: case name, exit status, expected output (the base
# name of NAME.out and NAME.err, or "usage" for a rejected command line), and
# the arguments, split at spaces. Arguments that begin with TZ=ZONE run the
# case in that time zone; the others run in UTC.
while IFS=$'\t' read -r name status expect args; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  read -ra argv <<<"$args"
  zone=UTC
  if [[ "${argv[0]:-}" == TZ=* ]]; then
    zone=${argv[0]#TZ=}
    argv=("${argv[@]:1}")
  fi
  TZ=$zone "${runner[@]}" "$exe" "${argv[@]}" >out.raw 2>err.raw
  actual=$?
  normalise <out.raw >out.txt
  normalise <err.raw >err.txt
  ok=1
  if [ "$actual" != "$status" ]; then
    fail "$name" "exit status $actual, expected $status"
  fi
  if [ "$expect" = usage ]; then
    if [ -s out.txt ]; then fail "$name" "wrote to standard output"; fi
    if [ "$(wc -l <err.txt)" != 4 ] || [ "$(sed -n 2,4p err.txt)" != "$usage" ] ||
       [[ "$(head -n 1 err.txt)" != "zarncheck: "* ]]; then
      fail "$name" "standard error is not a problem and the usage lines:"
      cat err.txt
    fi
  else
    for stream in out err; do
      expected="$here/$expect.$stream"
      # A code page that lacks a character marks it: its own expectation.
      [ ${#runner[@]} -gt 0 ] && [ -f "$here/$expect.cp932.$stream" ] && expected="$here/$expect.cp932.$stream"
      [ -f "$expected" ] || expected=/dev/null
      if ! diff -u "$expected" "$stream.txt" >diff.txt; then
        fail "$name" "standard $stream differs:"
        cat diff.txt
      fi
    done
  fi
  tally
done <"$here/cases.tsv"

# Reading a file must leave no log behind; worked_examples.xml names a log
# directory inside the scratch folder.
rm -f out.raw err.raw out.txt err.txt diff.txt
leftovers=$(find . -mindepth 1 ! -name '*.xml')
ok=1
[ -z "$leftovers" ] || fail "no-log-written" "found $leftovers"
tally

# --fix writes every rewrite into the file, byte for byte elsewhere, and
# keeps the file as it was beside it; a second run finds nothing to do.
mkdir fix && cp "$here/fix.xml" fix/ && cd fix || exit 1
ok=1
"${runner[@]}" "$exe" --fix fix.xml >out.raw 2>err.raw
actual=$?
[ "$actual" = 0 ] || fail "fix" "exit status $actual, expected 0"
normalise <out.raw >out.txt
normalise <err.raw >err.txt
for stream in out err; do
  diff -u "$here/fix.$stream" "$stream.txt" >diff.txt || { fail "fix" "standard $stream differs:"; cat diff.txt; }
done
cmp -s "$here/fix_fixed.xml" fix.xml || fail "fix" "the file is not fix_fixed.xml byte for byte"
cmp -s "$here/fix.xml" fix.xml.bak || fail "fix" "fix.xml.bak is not the file as it was"
tally
ok=1
"${runner[@]}" "$exe" --fix fix.xml >out.raw 2>/dev/null
actual=$?
[ "$actual" = 0 ] || fail "fix-again" "exit status $actual, expected 0"
[ "$(normalise <out.raw)" = "fix.xml: nothing to rewrite" ] || fail "fix-again" "$(normalise <out.raw)"
cmp -s "$here/fix_fixed.xml" fix.xml || fail "fix-again" "the file changed"
tally
cd .. || exit 1

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
