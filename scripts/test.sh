#!/usr/bin/env bash
# Builds the suite twice (optimised, and with the sanitizers) and runs every
# unit and end-to-end test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
for kind in sanitize release; do
  bash scripts/build.sh "$kind"
  dir=build; [ "$kind" = sanitize ] && dir=build-sanitize
  echo "== tests of the $kind build"
  ctest --test-dir "$dir" --output-on-failure -j2
done
