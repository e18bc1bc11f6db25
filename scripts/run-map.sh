#!/usr/bin/env bash
# Builds korvel and makes a fast run of COPPER from the shipped data: the
# input-data listing goes into copper.lst and the map into copper.png. The run
# happens in run/, a working copy of data/, so the shipped files are never
# changed; an existing run/ keeps the user's own data files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release >/dev/null
mkdir -p run
for f in matlpars.dat matlrefs.dat; do
  [ -e "run/$f" ] || cp "data/$f" "run/$f"
done
cd run
status=0
../build/src/control/korvel COPPER /f /w:copper.lst --plot=copper.png || status=$?
echo "korvel ended with exit code $status; the map is in run/copper.png, the listing in run/copper.lst"
exit "$status"
