#!/usr/bin/env bash
# Two linesort runs in one folder at once, over and over: each sorts a
# large file of its own through the work file, the second started 0 to 60
# ms after the first. Every output must be the input in order, every run
# must end with exit code 0, and no work file may be left.
#
#   bash tests/linesort_work_file_race.sh build/src/linesort/linesort [pairs]
#
# Prints one line per pair that went wrong and a closing count; exits 1
# when any did.
set -u

linesort=$(realpath "${1:?usage: $0 LINESORT [PAIRS]}")
pairs=${2:-80}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

# 20,000 lines each, a letter and six digits: far more than the 200,000
# bytes of sort memory hold.
for letter in a b; do
  awk -v letter="$letter" -v sequence="$([ "$letter" = a ] && echo 1 || echo 2)" \
    'BEGIN { srand(sequence); for (i = 0; i < 20000; i++) printf "%s%06d\n", letter, int(rand() * 1000000) }' \
    >"in_$letter.txt"
  { LC_ALL=C sort "in_$letter.txt"; printf '\032'; } >"expected_$letter.txt"
done

run() {  # run LETTER: sorts in_LETTER.txt into out_LETTER.txt
  printf 'n\n\n' | "$linesort" --sort-memory=200000 "in_$1.txt" "out_$1.txt" >"screen_$1.txt" 2>&1
  echo $? >"code_$1.txt"
}

wrong=0
for ((pair = 1; pair <= pairs; pair++)); do
  rm -f out_a.txt out_b.txt
  run a &
  sleep "0.0$(printf '%02d' $((RANDOM % 61)))"
  run b &
  wait
  for letter in a b; do
    code=$(cat "code_$letter.txt")
    if [ "$code" != 0 ] || ! cmp -s "out_$letter.txt" "expected_$letter.txt"; then
      wrong=$((wrong + 1))
      echo "pair $pair, run $letter: exit code $code, $(tail -n 1 "screen_$letter.txt")"
    fi
  done
  left=$(find . -maxdepth 1 -name 'SOWRK*.$$$' | wc -l)
  if [ "$left" != 0 ]; then
    wrong=$((wrong + 1))
    echo "pair $pair: $left work file(s) left"
  fi
done

echo "$pairs pairs of linesort runs in one folder: $((2 * pairs - wrong)) passed, $wrong failed"
[ "$wrong" = 0 ]
