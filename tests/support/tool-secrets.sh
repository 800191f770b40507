#!/bin/sh
# Runs the tool's commands on the test server with its password in the URL,
# successes and refusals alike, and fails when any output shows the password.
#   tool-secrets.sh KXJOURNAL PG_STATE_DIR WORK_DIR
set -u
tool=$1
url=$(cat "$2/url") || exit 1
work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
password=$(printf '%s' "$url" | sed -n 's|^[a-z]*://[^:/@]*:\([^@]*\)@.*|\1|p')
[ -n "$password" ] || { echo "the test server's URL has no password: $url"; exit 1; }
user=$(printf '%s' "$url" | sed -n 's|^[a-z]*://\([^:/@]*\):.*|\1|p')
schema=kx_tool_secrets_$$
empty=kx_tool_empty_$$
psql -q -v ON_ERROR_STOP=1 "$url" -c "DROP SCHEMA IF EXISTS $schema CASCADE; CREATE SCHEMA $schema; DROP SCHEMA IF EXISTS $empty CASCADE; CREATE SCHEMA $empty" || exit 1
trap 'psql -q "$url" -c "DROP SCHEMA IF EXISTS $schema CASCADE; DROP SCHEMA IF EXISTS $empty CASCADE" >/dev/null 2>&1' EXIT
books="$url?schema=$schema"
out="$work/all.txt"
run() {
  echo "\$ kxjournal $1" >>"$out"  # the command only: its arguments hold the password
  QT_QPA_PLATFORM=offscreen "$tool" "$@" >>"$out" 2>&1
  echo "rc=$?" >>"$out"
}
run sample --db "$books" --records 40 --books 1
run sample --db "$books" --records 40 --books 1
run demo --db "$url?schema=$empty" --first-frame
run demo --db "$url?schema=no_such_schema" --first-frame
run export --db "$url?schema=$empty" --book 020101 --out "$work/book.csv"
run print --db "$books" --book 999999 --out "$work/book.pdf"
run check --db "$books" --book 999999
run make --db "$books" --book 999999 --from 2025-01-01 --to 2025-12-31 --out "$work"
run export --db "postgresql://$user:$password@127.0.0.1:1/journal" --book 020101 --out "$work/book.csv"
run sample --db "mysql://$user:$password@127.0.0.1/journal"
cat "$out"
# The password shows nowhere; the URLs show with it masked.
if grep -F ":$password@" "$out" >/dev/null; then echo "FAIL: the password shows"; exit 1; fi
grep -F "$user:***@" "$out" >/dev/null || { echo "FAIL: no URL shown masked"; exit 1; }
grep -F "records in 1 books written to" "$out" >/dev/null || { echo "FAIL: the samples were not written"; exit 1; }
echo "no password shown"
