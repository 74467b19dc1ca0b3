#!/usr/bin/env bash
# tools/plot on a small runner report writes a PNG; a file that is no report is refused with
# status 2 and its name. Skipped (status 77) where gnuplot is not installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v gnuplot >/dev/null 2>&1; then
  echo "SKIPPED: gnuplot is not installed (tools/bootstrap installs gnuplot-nox)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cat >"$work/r.json" <<'JSON'
{"level": "level-1", "seed": 12345, "timeline": [
  {"t": 1, "balance": 25, "sold": 0, "earned": 0, "spent": 0},
  {"t": 2, "balance": 6, "sold": 0, "earned": 1, "spent": 20},
  {"t": 3, "balance": 36, "sold": 3, "earned": 31, "spent": 20},
  {"t": 4, "balance": 56, "sold": 5, "earned": 51, "spent": 20}]}
JSON
"$root/tools/plot" "$work/r.json" "$work/out.png" >"$work/log" 2>&1 || fail "exit $?: $(cat "$work/log")"
[ "$(head -c 8 "$work/out.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
  fail "no PNG written"
# Without OUT.png the picture goes beside the report.
"$root/tools/plot" "$work/r.json" >/dev/null 2>&1 && [ -s "$work/r.png" ] || fail "no r.png beside the report"

echo '{"timeline": [{"t": 1}]}' >"$work/bad.json"
"$root/tools/plot" "$work/bad.json" "$work/bad.png" >"$work/log" 2>&1
status=$?
[ $status -eq 2 ] || fail "a report without balances: exit $status"
grep -q "bad.json: not a runner report: timeline entry 0" "$work/log" || fail "message: $(cat "$work/log")"
[ -e "$work/bad.png" ] && fail "a picture was written for a bad report"

[ $failures -eq 0 ] && echo "tools/plot: all checks passed"
exit $((failures > 0))
