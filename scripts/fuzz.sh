#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer, in build-fuzz/,
# and runs each for a fixed time, starting from its sample inputs in fuzz/corpus/.
# Usage: scripts/fuzz.sh [seconds per target (default 60)] [more libFuzzer options]
# New inputs that widen the coverage are kept in build-fuzz/corpus/<target>/
# (not in the repository); a failing input is written to build-fuzz/ as
# crash-<hash>, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

seconds=${1:-60}
shift || true
targets=(numbers data_files sort points_files set_values)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVEL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

# Absolute paths: the sort target works in a folder of its own.
here=$PWD
for target in "${targets[@]}"; do
  echo "== fuzz_$target for ${seconds}s"
  mkdir -p "build-fuzz/corpus/$target"
  "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$here/build-fuzz/" "$@" "$here/build-fuzz/corpus/$target" "$here/fuzz/corpus/$target"
done
