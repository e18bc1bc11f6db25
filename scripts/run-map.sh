#!/usr/bin/env bash
# Builds korvel alone and makes a fast run of COPPER from the shipped data:
# the input-data listing goes into copper.lst, the map into copper.png and
# the program's screen output into copper.log. The run happens in run/, a
# working copy of data/, so the shipped files are never changed; an existing
# run/ keeps the user's own data files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "Building korvel (optimised, in build/) ..."
mkdir -p build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >build/configure.log 2>&1 ||
  { cat build/configure.log; exit 1; }
cmake --build build --target korvel >build/korvel-build.log 2>&1 ||
  { tail -n 40 build/korvel-build.log; exit 1; }

mkdir -p run
for f in matlpars.dat matlrefs.dat; do
  [ -e "run/$f" ] || cp "data/$f" "run/$f"
done
cd run
echo "Running: korvel COPPER /f /w:copper.lst --plot=copper.png (in run/)"
status=0
../build/src/control/korvel COPPER /f /w:copper.lst --plot=copper.png >copper.log 2>&1 </dev/null || status=$?
case $status in
  0) meaning="the map was drawn" ;;
  2) meaning="the map was drawn, but some values lie outside their expected ranges (see run/copper.log)" ;;
  4) meaning="an output file could not be written (see run/copper.log)" ;;
  6) meaning="the graphics screen could not be started" ;;
  7) meaning="the command line or the data file was not understood (see run/copper.log)" ;;
  *) meaning="a run-time error (see the last lines of run/copper.log)" ;;
esac
echo "Exit code $status: $meaning."
echo "The map:      run/copper.png"
echo "The listing:  run/copper.lst"
echo "The screens:  run/copper.log"
exit "$status"
