#!/usr/bin/env bash
# The real zarn.exe under Wine, driven by keys as a user would: Ctrl+E opens
# a task whose fields are cron's shorthand, Alt+F writes the rewrites into
# the boxes, "*/10" typed again and Enter asks OK's question, Enter takes
# its default, the rewrite. Screenshots of the dialog and the question go
# to OUT (the one in docs/ is the question's); the file must hold the
# rewrites. Run by hand: tests/main/shorthand_by_keys.sh BUILD_DIR OUT
set -u
source "$(dirname "$0")/by_keys_session.sh" "$@"
printf '%s\r\n' "<?xml version='1.0' encoding='UTF-8'?>" "<zarntab version='1.1'>" \
  "  <task name='確認'>" "    <command>notepad.exe</command>" "    <minute>*/5</minute>" \
  "    <hour>9-17</hour>" "    <dayofweek>MON-FRI</dayofweek>" "  </task>" "</zarntab>" >sched.xml
"$ZARN_WINE" ./zarn.exe sched.xml >zarn.out 2>&1 &
zarn=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarn ver' 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "FAIL: no Zarn window within 60 s"; kill $zarn; exit 1; }
timeout 20 xdotool windowfocus --sync "$window" sleep 1 key ctrl+e sleep 2
timeout 20 xdotool search --sync --onlyvisible --name 'ﾀｽｸの編集' >/dev/null ||
  { echo "FAIL: no task dialog within 20 s"; kill $zarn; exit 1; }
import -window root "$out/shorthand-dialog.png"
timeout 10 xdotool key alt+f sleep 1
import -window root "$out/shorthand-rewritten.png"
timeout 10 xdotool key alt+m sleep 0.3 key ctrl+a type '*/10'
timeout 10 xdotool sleep 0.5 key Return sleep 2
import -window root "$out/shorthand-question.png"
timeout 10 xdotool key Return sleep 2
timeout 10 xdotool key alt+F4 sleep 1
kill $zarn 2>/dev/null
wait $zarn 2>/dev/null
status=0
for element in '<minute>0,10,20,30,40,50</minute>' '<dayofweek>1-5</dayofweek>' '<hour>9-17</hour>'; do
  grep -qF "$element" sched.xml || { echo "FAIL: sched.xml lacks $element"; status=1; }
done
cmp -s sched.xml.bak <(printf '%s\r\n' "<?xml version='1.0' encoding='UTF-8'?>" "<zarntab version='1.1'>" \
  "  <task name='確認'>" "    <command>notepad.exe</command>" "    <minute>*/5</minute>" \
  "    <hour>9-17</hour>" "    <dayofweek>MON-FRI</dayofweek>" "  </task>" "</zarntab>") ||
  { echo "FAIL: sched.xml.bak is not the file as it was"; status=1; }
[ $status = 0 ] && echo "passed: screenshots in $out"
exit $status
