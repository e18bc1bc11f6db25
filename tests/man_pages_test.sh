#!/usr/bin/env bash
# Every manual page formats without a single warning and names the suite's
# current version in its title line.
# Usage: man_pages_test.sh <folder of pages> <version>
set -euo pipefail
status=0
for page in "$1"/*.1; do
  warnings=$(LC_ALL=C.UTF-8 groff -man -t -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page:"; echo "$warnings"; status=1
  fi
  if ! head -n 1 "$page" | grep -q "\"korvel suite $2\""; then
    echo "$page: the title line does not name korvel suite $2"; status=1
  fi
done
exit $status
