#!/usr/bin/env bash
# scripts/check-deps against small scripts: each case is a script body, the
# exit status expected and a text its report must hold.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
n=0

# status, body and a text the report must hold, between tabs
while IFS=$'\t' read -r expected body text; do
  n=$((n + 1))
  printf '#!/usr/bin/env bash\n%b\n' "$body" >"$scratch/case$n.sh"
  report=$("$root/scripts/check-deps" "$scratch/case$n.sh" 2>&1)
  status=$?
  if [ "$status" != "$expected" ] || [[ "$report" != *"$text"* ]]; then
    echo "FAIL case $n ($body): status $status, expected $expected; report: $report"
    failed=$((failed + 1))
  fi
done <<'CASES'
1	zarn-no-such-program --version	calls 'zarn-no-such-program', which is not installed
1	x=$(zarn-no-such-program 2>/dev/null) && echo "$x"	calls 'zarn-no-such-program'
1	FOO=1 timeout 5 zarn-no-such-program	calls 'zarn-no-such-program'
1	exec setsid zarn-no-such-program	calls 'zarn-no-such-program'
0	grep -q x /dev/null || echo "$(date +%s)" | tr 1 2	from scripts/install-deps or the base system
0	cat <<'T'\nzarn-no-such-program inside a here-document\nT	from scripts/install-deps or the base system
0	# zarn-no-such-program in a comment\necho 'zarn-no-such-program quoted'	from scripts/install-deps or the base system
0	helper() { :; }\nhelper	from scripts/install-deps or the base system
0	xdotool --version; cmake --version	from scripts/install-deps or the base system
1	cppcheck --version	calls 'cppcheck'
CASES

if [ $failed -gt 0 ]; then
  echo "check-deps: $failed of $n cases failed"
  exit 1
fi
echo "check-deps: $n cases passed"
