#!/usr/bin/env bash
# Times linesort against GNU sort on 32767 lines of 80 characters, sorted
# on columns 1..80 and on columns 11..30: linesort with all its memory,
# linesort with little memory (the work file in use), and GNU sort with the
# same key columns in byte order. Whole-process timings with hyperfine;
# the medians (and the mean CPU time, which a busy machine disturbs less)
# are printed at the end.
#
#   src/linesort/bench.sh [path/to/linesort] [runs]
set -euo pipefail

linesort=$(realpath "${1:-build-linesort-release/src/linesort/linesort}")
runs=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 32767 lines of 80 printable characters, no blanks or tabs.
python3 - <<'PY'
import random
rng = random.Random(42)  # the same input on every run
with open("in.txt", "w") as f:
    for _ in range(32767):
        f.write("".join(chr(rng.randint(33, 126)) for _ in range(80)) + "\n")
PY

for columns in "1 80" "11 30"; do
  set -- $columns
  start=$1 end=$2
  printf 'n%s\n%s\n' "$start" "$end" > answers.txt
  echo "== columns $start..$end"
  hyperfine --warmup 3 --runs "$runs" --export-json "times-$start.json" \
    -n "linesort in memory" "$linesort in.txt memory.txt < answers.txt" \
    -n "linesort, work file (1 MB)" "$linesort --sort-memory=1000000 in.txt paged.txt < answers.txt" \
    -n "linesort, work file (100 KB)" "$linesort --sort-memory=100000 in.txt small.txt < answers.txt" \
    -n "GNU sort" "LC_ALL=C sort -s -t '	' -k1.$start,1.$end in.txt -o gnu.txt" >/dev/null
  # The same order from both programs when the keys are unique (80 random
  # characters make ties most unlikely), less linesort's end mark.
  head -c -1 memory.txt | cmp -s - gnu.txt && echo "same output as GNU sort" || echo "OUTPUT DIFFERS from GNU sort"
  cmp -s memory.txt paged.txt && cmp -s memory.txt small.txt && echo "same output through the work file"
  python3 - "times-$start.json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    cpu = (r["user"] + r["system"]) * 1000
    print(f"  {r['command']:<30} median {r['median'] * 1000:7.1f} ms   (mean CPU {cpu:5.1f} ms)")
PY
done
