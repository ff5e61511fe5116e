#!/usr/bin/env bash
# The real zarn.exe under Wine, driven by keys as a user would: Alt+Enter
# runs three tasks of run_probe.exe by hand (exit code 3, exit code 0, one
# that hangs), the 結果 column shows "3" in a red row and "0" in a blue one;
# Alt+F, T and Y end the hanging run ("stopped: by the user."). Screenshots
# go to OUT (the one in docs/ is result-column.png); the log must hold both
# ends. Run by hand: tests/main/result_column_by_keys.sh BUILD_DIR OUT
set -u
source "$(dirname "$0")/by_keys_session.sh" "$@"
cp "$build/run_probe.exe" .
printf '[Position]\r\nLeft=10\r\nTop=10\r\nWidth=1150\r\nHeight=200\r\n' >zarn.ini
task() {  # name parameter
  printf '%s\r\n' "  <task name='$1'>" "    <command>run_probe.exe</command>" "    <parameter>$2</parameter>" \
    "    <minute>0</minute><hour>3</hour><show>hidden</show>" "  </task>"
}
{
  printf '%s\r\n' "<?xml version='1.0' encoding='UTF-8'?>" "<zarntab version='1.1'>"
  task 'バックアップ' 'exit 3'
  task '集計' 'exit 0'
  task '監視' 'hang -'
  printf '%s\r\n' "</zarntab>"
} >sched.xml
"$ZARN_WINE" ./zarn.exe sched.xml >zarn.out 2>&1 &
zarn=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarn ver' 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "FAIL: no Zarn window within 60 s"; kill $zarn; exit 1; }
# The window is given the keys again before each: a program just started may
# have taken them.
keys() { timeout 20 xdotool windowfocus --sync "$window" sleep 0.3 key "$@"; }
# Escape after Alt+Enter: the Alt alone would leave the menu bar active.
keys alt+Return Escape
keys Down
keys alt+Return Escape
keys Down
keys alt+Return Escape
keys Up
# Both quick runs end in well under a second; the check waits for their lines.
log=log/$(date +%Y-%m-%d).log
for _ in $(seq 40); do
  [ "$(grep -c 'ended: exit code' "$log" 2>/dev/null)" -ge 2 ] && break
  sleep 0.5
done
sleep 1
import -window root "$out/result-column.png"
keys Down sleep 0.5 key alt+f sleep 0.5 key t sleep 1.5
import -window root "$out/result-stop-question.png"
timeout 10 xdotool key y sleep 2
import -window root "$out/result-stopped.png"
timeout 10 xdotool key alt+F4 sleep 1
kill $zarn 2>/dev/null
wait $zarn 2>/dev/null
status=0
text=$(iconv -c -f CP932 -t UTF-8 "$log")
for line in $'バックアップ\tended: exit code 3 after' $'集計\tended: exit code 0 after' $'監視\tstopped: by the user.'; do
  grep -qF "$line" <<<"$text" || { echo "FAIL: the log lacks '$line' (waited 20 s for the ends)"; status=1; }
done
[ $status = 0 ] || echo "$text" | tail -8 >&2
[ $status = 0 ] && echo "passed: screenshots in $out"
exit $status
