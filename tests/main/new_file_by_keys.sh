#!/usr/bin/env bash
# The real zarn.exe under Wine, driven by keys as a user would: Alt+F, N
# makes a new schedule through the save dialog (its name typed, Enter),
# Ctrl+N adds a task to it (name and command typed, Enter). The new file
# must hold its declaration, the root and that task. Screenshots go to OUT.
# Run by hand: tests/main/new_file_by_keys.sh BUILD_DIR OUT
set -u
source "$(dirname "$0")/by_keys_session.sh" "$@"
"$ZARN_WINE" ./zarn.exe >zarn.out 2>&1 &
zarn=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarn ver' 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "FAIL: no Zarn window within 60 s"; kill $zarn; exit 1; }
timeout 20 xdotool windowfocus --sync "$window" sleep 1 key alt+f sleep 1 key n sleep 2
import -window root "$out/new-file-dialog.png"
timeout 10 xdotool type 'new-schedule.xml'
timeout 10 xdotool sleep 0.5 key Return sleep 2
[ -f new-schedule.xml ] || { echo "FAIL: no new-schedule.xml after the save dialog"; kill $zarn; exit 1; }
timeout 10 xdotool key ctrl+n sleep 2
timeout 20 xdotool search --sync --onlyvisible --name 'ﾀｽｸの追加' >/dev/null ||
  { echo "FAIL: no task dialog within 20 s"; kill $zarn; exit 1; }
timeout 10 xdotool key alt+n sleep 0.3 type 'first'
timeout 10 xdotool key alt+c sleep 0.3 type 'first.bat'
import -window root "$out/new-file-task.png"
timeout 10 xdotool sleep 0.5 key Return sleep 2
import -window root "$out/new-file-saved.png"
timeout 10 xdotool key alt+F4 sleep 1
kill $zarn 2>/dev/null
wait $zarn 2>/dev/null
status=0
head -c 39 new-schedule.xml | grep -qF '<?xml version="1.0" encoding="UTF-8"?>' ||
  { echo "FAIL: new-schedule.xml does not begin with its declaration"; status=1; }
for text in '<zarntab version="1.1">' "<task name=" "<command>first.bat</command>" '</zarntab>'; do
  grep -qF "$text" new-schedule.xml || { echo "FAIL: new-schedule.xml lacks $text"; status=1; }
done
[ $status = 0 ] || cat new-schedule.xml
[ $status = 0 ] && echo "passed: screenshots in $out"
exit $status
