#!/usr/bin/env bash
# tools/run as a user meets it: a relative --data folder or level file is taken from where the
# command is run, and a failing build shows its output. The build steps are stood in for by a fake cmake, so
# the test runs the game already built and never touches the build tree.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/user"
cat >"$work/bin/cmake" <<'FAKE'
#!/bin/sh
if [ -n "${FAKE_BUILD_ERROR:-}" ]; then
  echo "$FAKE_BUILD_ERROR"
  exit 1
fi
exit 0
FAKE
chmod +x "$work/bin/cmake"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$work/user"
PATH="$work/bin:$PATH" "$root/tools/run" --data saves --seconds 5 >"$work/out" 2>&1
status=$?
[ $status -eq 0 ] || fail "--data saves: exit $status"
[ -f "$work/user/saves/analytics.jsonl" ] || fail "--data saves: no analytics file in the caller's folder"
[ -e "$root/saves" ] && fail "--data saves: a data folder was made in the repository"
rm -rf "$work/user/saves"
PATH="$work/bin:$PATH" "$root/tools/run" --data=saves --seconds 5 >"$work/out" 2>&1
status=$?
[ $status -eq 0 ] || fail "--data=saves: exit $status"
[ -f "$work/user/saves/analytics.jsonl" ] || fail "--data=saves: no analytics file in the caller's folder"
# A level file is the caller's too; a level name stays a name.
cp "$root/levels/level-2.json" "$work/user/mine.json"
for level in mine.json level-2; do
  PATH="$work/bin:$PATH" "$root/tools/run" --data saves --level "$level" --seconds 5 >"$work/out" 2>&1
  status=$?
  [ $status -eq 0 ] || fail "--level $level: exit $status: $(tail -n 3 "$work/out")"
done
rm -rf "$root/saves"

PATH="$work/bin:$PATH" FAKE_BUILD_ERROR="engine.cpp:12: error: broken on purpose" "$root/tools/run" >"$work/out" 2>&1
status=$?
[ $status -ne 0 ] || fail "a failed build exits 0"
grep -q "engine.cpp:12: error: broken on purpose" "$work/out" || fail "the build's output is not shown"

[ $failures -eq 0 ] && echo "tools/run: all checks passed"
exit $((failures > 0))
