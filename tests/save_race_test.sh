#!/usr/bin/env bash
# Two programs saving into one folder at once. Each save must start from the
# file the other one left: both changes kept, the file whole, every other
# line as it was. A save that found the folder locked for too long may
# instead end with exit code 4 and say that the file is in use, the file
# then being as the other program wrote it.
#
# First `pairs` runs of two saves started together (korvel and korvel on
# matlpars.dat or on matlrefs.dat, korv and korvel on matlpars.dat, with LF
# and with CR LF line ends); then the cases that strace or a held lock make
# certain: a save held up at its swap or fsync call while another program
# saves or edits the file, a lock that is not let go, a file system without
# hard links.
#
# Usage: save_race_test.sh <korvel program> <korv program> <folder of the shipped data files> [pairs]
set -euo pipefail

korvel=$(realpath "$1")
korv=$(realpath "$2")
data=$(realpath "$3")
pairs=${4:-100}
command -v strace >/dev/null || { echo "strace is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
command -v flock >/dev/null || { echo "flock (util-linux) is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in_use="is being saved by another program"
failures=0

fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# The saves, each of one file: program, material, keys.
declare -A save_program save_material save_keys save_file
define_save() {
  save_program[$1]=$2
  save_material[$1]=$3
  save_keys[$1]=$4
  save_file[$1]=$5
}
# korvel: parameter 1 (T-melt) 1400, finished, saved; the input then ends.
define_save copper_pars "$korvel" COPPER $'y1\r1400\rny' matlpars.dat
# korvel: parameters declined; variable 9 (KorCnN) 12, finished, saved.
define_save aluminium_vars "$korvel" ALUMINIUM $'ny9\r12\ryy' matlpars.dat
# korvel: parameters and variables declined; reference text typed over, saved.
define_save copper_refs "$korvel" COPPER $'nnyCu\x1bwyy' matlrefs.dat
define_save aluminium_refs "$korvel" ALUMINIUM $'nnyAl\x1bwyy' matlrefs.dat
# korv: parameter 14 (n-plc) 5, finished, saved.
define_save nickel_pars "$korv" NICKEL $'Y14\r5\rYY' matlpars.dat

kinds=("copper_pars aluminium_vars" "copper_refs aluminium_refs" "nickel_pars aluminium_vars")

# A folder holding the shipped data files, with LF or CR LF line ends.
fresh_folder() {  # folder, lf|crlf
  rm -rf "$1"
  mkdir -p "$1"
  if [ "$2" = crlf ]; then
    sed 's/$/\r/' "$data/matlpars.dat" >"$1/matlpars.dat"
    sed 's/$/\r/' "$data/matlrefs.dat" >"$1/matlrefs.dat"
  else
    cp "$data/matlpars.dat" "$data/matlrefs.dat" "$1/"
  fi
}

# Runs a save in a folder: its output goes to <folder>/<save>.out, its exit
# code to <folder>/<save>.rc. Any further arguments come before the program
# (strace and its options).
run_save() {  # save, folder, [wrapper...]
  local save=$1 folder=$2
  shift 2
  local code=0
  (cd "$folder" && exec "$@" "${save_program[$save]}" "${save_material[$save]}" \
     <<<"${save_keys[$save]}" >"$save.out" 2>&1) || code=$?
  echo "$code" >"$folder/$save.rc"
}

sum() { sha1sum <"$1" | cut -c1-40; }

# What the files hold after the saves of a kind, one after the other:
# <kind> <ending> none|a|b|ab|ba gives the sums of matlpars.dat, matlrefs.dat.
declare -A expected
expect_versions() {  # kind, ending
  local a b order folder="$work/expected"
  read -r a b <<<"$1"
  for order in none a b ab ba; do
    fresh_folder "$folder" "$2"
    case $order in
      a) run_save "$a" "$folder" ;;
      b) run_save "$b" "$folder" ;;
      ab) run_save "$a" "$folder"; run_save "$b" "$folder" ;;
      ba) run_save "$b" "$folder"; run_save "$a" "$folder" ;;
    esac
    expected["$1 $2 $order"]="$(sum "$folder/matlpars.dat") $(sum "$folder/matlrefs.dat")"
  done
  if [ "${expected["$1 $2 ab"]}" = "${expected["$1 $2 a"]}" ] || [ "${expected["$1 $2 ab"]}" = "${expected["$1 $2 b"]}" ]; then
    echo "the saves of \"$1\" do not change the files" >&2
    exit 1
  fi
}

state_of() { echo "$(sum "$1/matlpars.dat") $(sum "$1/matlrefs.dat")"; }

# Which of the expected versions the folder holds, or "other".
version_in() {  # kind, ending, folder
  local state order
  state=$(state_of "$3")
  for order in none a b ab ba; do
    [ "$state" = "${expected["$1 $2 $order"]}" ] && { echo "$order"; return; }
  done
  echo other
}

for kind in "${kinds[@]}"; do
  for ending in lf crlf; do expect_versions "$kind" "$ending"; done
done

# Two saves started together, over and over.
kept_both=0
refused=0
for ((i = 0; i < pairs; i++)); do
  kind=${kinds[$((i % ${#kinds[@]}))]}
  ending=$([ $((i / ${#kinds[@]} % 2)) -eq 0 ] && echo lf || echo crlf)
  read -r a b <<<"$kind"
  folder="$work/pair"
  fresh_folder "$folder" "$ending"
  # Which starts first, and by how little, changes from run to run.
  pause="0.00$((RANDOM % 10))"
  if ((i % 2)); then first=$a second=$b; else first=$b second=$a; fi
  run_save "$first" "$folder" &
  sleep "$pause"
  run_save "$second" "$folder" &
  wait
  rc_a=$(cat "$folder/$a.rc")
  rc_b=$(cat "$folder/$b.rc")
  version=$(version_in "$kind" "$ending" "$folder")
  what="pair $i ($kind, $ending): exit codes $rc_a and $rc_b, files hold $version"
  if [ "$rc_a.$rc_b" = 0.0 ] && [[ $version = ab || $version = ba ]]; then
    kept_both=$((kept_both + 1))
  elif [ "$rc_a.$rc_b" = 4.0 ] && [ "$version" = b ] && grep -q "$in_use" "$folder/$a.out"; then
    refused=$((refused + 1))
  elif [ "$rc_a.$rc_b" = 0.4 ] && [ "$version" = a ] && grep -q "$in_use" "$folder/$b.out"; then
    refused=$((refused + 1))
  else
    fail "$what"
  fi
  ls "$folder" | grep -q '\.TMP$' && fail "$what: a .TMP file is left"
done
echo "pairs: $pairs, both changes kept: $kept_both, one save refused as in use: $refused"

# Waits (at most 20 s) until a file exists.
await_file() {
  local tries=0
  until [ -e "$1" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 2000 ] && return 1
    sleep 0.01
  done
}

# The first save is held up for 3 s at its swap (renameat2), with its new
# file written; the second starts then, waits for the folder's lock and
# saves onto what the first one wrote.
held_at_swap() {  # first save, second save, kind
  local folder="$work/held" started elapsed
  fresh_folder "$folder" lf
  run_save "$1" "$folder" strace -f -qq -o /dev/null -e trace=renameat2 -e inject=renameat2:delay_enter=3000000:when=1 &
  local held=$!
  await_file "$folder/${save_file[$1]%.dat}.TMP" || fail "held at link ($1): no .TMP file"
  started=$(date +%s%N)
  run_save "$2" "$folder"
  elapsed=$((($(date +%s%N) - started) / 1000000))
  wait "$held"
  local version
  version=$(version_in "$3" lf "$folder")
  if [ "$(cat "$folder/$1.rc").$(cat "$folder/$2.rc")" != 0.0 ] || [ "$version" != ab ]; then
    fail "held at the swap: $1 then $2 exit with $(cat "$folder/$1.rc") and $(cat "$folder/$2.rc"), files hold $version"
  fi
  [ "$elapsed" -ge 1000 ] || fail "held at the swap: $2 saved after $elapsed ms without waiting for $1"
  echo "held at the swap: $1, then $2 after $elapsed ms: files hold $version"
}
held_at_swap copper_pars aluminium_vars "copper_pars aluminium_vars"
held_at_swap nickel_pars aluminium_vars "nickel_pars aluminium_vars"
held_at_swap copper_refs aluminium_refs "copper_refs aluminium_refs"

# An editor (or a program that takes no lock) changes the file while a save
# is held up at its fsync: the save must notice before it swaps, read the
# file again and keep the editor's line.
folder="$work/edited"
fresh_folder "$folder" lf
run_save copper_pars "$folder" strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2000000:when=1 &
held=$!
await_file "$folder/matlpars.TMP" || fail "edited: no .TMP file"
sleep 0.5
edit="NICKEL    Colour  grey"
echo "$edit" >>"$folder/matlpars.dat"
wait "$held"
expected_edit="$work/edited-expected"
fresh_folder "$expected_edit" lf
echo "$edit" >>"$expected_edit/matlpars.dat"
run_save copper_pars "$expected_edit"
if [ "$(cat "$folder/copper_pars.rc")" != 0 ] || [ "$(sum "$folder/matlpars.dat")" != "$(sum "$expected_edit/matlpars.dat")" ]; then
  fail "edited during the save: exit code $(cat "$folder/copper_pars.rc"); $(grep -c "$edit" "$folder/matlpars.dat") edited lines kept"
fi
echo "edited during the save: exit code $(cat "$folder/copper_pars.rc"), the edit and the save both kept: $(
  [ "$(sum "$folder/matlpars.dat")" = "$(sum "$expected_edit/matlpars.dat")" ] && echo yes || echo no)"

# A lock that another program holds for 8 s: the save gives up, says why,
# and changes nothing. One held for 1 s: the save waits and is made.
folder="$work/locked"
held_lock() {  # seconds held, save
  local holder started
  fresh_folder "$folder" lf
  flock -o "$folder" sh -c 'touch "$0"; sleep "$1"' "$work/holding" "$1" &
  holder=$!
  await_file "$work/holding" || fail "the lock holder did not start"
  started=$(date +%s%N)
  run_save "$2" "$folder"
  elapsed=$((($(date +%s%N) - started) / 1000000))
  wait "$holder"
  rm -f "$work/holding"
  rc=$(cat "$folder/$2.rc")
  echo "lock held for $1 s: $2 ended with exit code $rc after $elapsed ms"
}
held_lock 8 copper_pars
[ "$rc" = 4 ] || fail "a lock held too long: exit code $rc"
grep -q "$in_use" "$folder/copper_pars.out" || fail "a lock held too long: no message"
grep -q "ERROR: Data file in use" "$folder/copper_pars.out" || fail "a lock held too long: no error line"
grep -q '"matlpars.dat"' "$folder/copper_pars.out" || fail "a lock held too long: the file is not named"
[ "$(version_in "copper_pars aluminium_vars" lf "$folder")" = none ] || fail "a lock held too long: the files changed"
ls "$folder" | grep -q '\.\(TMP\|BAK\)$' && fail "a lock held too long: a .TMP or .BAK file was made"
[ "$elapsed" -ge 4000 ] || fail "a lock held too long: given up after $elapsed ms"
held_lock 1 nickel_pars
[ "$rc" = 0 ] || fail "a lock held for a moment: exit code $rc"
[ "$(version_in "nickel_pars aluminium_vars" lf "$folder")" = a ] || fail "a lock held for a moment: not saved"
[ "$elapsed" -ge 500 ] || fail "a lock held for a moment: saved after $elapsed ms, without waiting"

# A file system that can neither exchange names (renameat2 fails with
# EINVAL) nor give a file a second name (link fails with EPERM): the backup
# is a copy and the data file is there at every moment, also while the save
# is held up at its rename.
folder="$work/nolinks"
fresh_folder "$folder" lf
run_save copper_pars "$folder" strace -f -qq -o /dev/null -e trace=link,rename,renameat2 \
  -e inject=renameat2:error=EINVAL -e inject=link:error=EPERM -e inject=rename:delay_enter=500000 &
saver=$!
missing=0
while kill -0 "$saver" 2>/dev/null; do
  [ -e "$folder/matlpars.dat" ] || missing=$((missing + 1))
  sleep 0.01
done
wait "$saver"
fresh_folder "$work/nolinks-expected" lf
run_save copper_pars "$work/nolinks-expected"
echo "no hard links: exit code $(cat "$folder/copper_pars.rc"), matlpars.dat missing at $missing looks"
[ "$missing" -eq 0 ] || fail "no hard links: matlpars.dat was missing during the save"
[ "$(cat "$folder/copper_pars.rc")" = 0 ] || fail "no hard links: exit code $(cat "$folder/copper_pars.rc")"
[ "$(sum "$folder/matlpars.dat")" = "$(sum "$work/nolinks-expected/matlpars.dat")" ] || fail "no hard links: not saved"
cmp -s "$folder/matlpars.BAK" "$data/matlpars.dat" || fail "no hard links: the backup is not the file as it was"

# One material open in two sessions: the first opens it and changes one
# key, the second saves another key meanwhile, then the first saves. The
# first save must keep the second's change: both changes, every time; korv
# and korvel on one material as well. When both change the same key, the
# first (a stream run, no one to ask) must refuse with exit code 4, naming
# the material and the key, and leave the file as the second saved it.
same_material() {  # first program, material, its keys before the pause, after it, second save, keys shown
  local folder="$work/same"
  fresh_folder "$folder" lf
  ( (printf '%s' "$3"; sleep 1; printf '%s' "$4") | (cd "$folder" && code=0 && "$1" "$2" >first.out 2>&1 || code=$?; echo "$code" >first.rc) ) &
  local first=$!
  sleep 0.3
  run_save "$5" "$folder"
  wait "$first"
  echo "$(cat "$folder/first.rc") $(grep -E "^$2 +($6) " "$folder/matlpars.dat" | awk '{print $2 "=" $3}' | sort | tr '\n' ' ')"
}
define_save nickel_t_melt "$korvel" NICKEL $'y1\r1400\rny' matlpars.dat
both_kept=0
conflicts_refused=0
same_rounds=$(((pairs + 9) / 10))
for ((i = 0; i < same_rounds; i++)); do
  result=$(same_material "$korvel" COPPER $'y3\r45\r' 'ny' copper_pars 'T-melt|ShrMod')
  if [ "$result" = "0 ShrMod=4.50000000000000E+0001 T-melt=1.40000000000000E+0003 " ]; then
    both_kept=$((both_kept + 1))
  else
    fail "one material, two keys: $result (exit code, COPPER's lines)"
  fi
  result=$(same_material "$korv" NICKEL $'Y14\r5\r' 'YY' nickel_t_melt 'T-melt|n-plc')
  if [ "$result" = "0 T-melt=1.40000000000000E+0003 n-plc=5.00000000000000E+0000 " ]; then
    both_kept=$((both_kept + 1))
  else
    fail "one material in korv and korvel: $result (exit code, NICKEL's lines)"
  fi
  result=$(same_material "$korvel" COPPER $'y1\r1300\r' 'ny' copper_pars 'T-melt|ShrMod')
  message='matlpars.dat: COPPER T-melt was changed by another program (1400) since it was read; nothing was saved'
  if [ "$result" = "4 ShrMod=4.21000000000000E+0001 T-melt=1.40000000000000E+0003 " ] &&
     grep -qF "$message" "$work/same/first.out"; then
    conflicts_refused=$((conflicts_refused + 1))
  else
    fail "one material, one key: $result (exit code, COPPER's lines); $(tail -n 2 "$work/same/first.out")"
  fi
done
echo "one material in two sessions: $((2 * same_rounds)) pairs, both changes kept: $both_kept;" \
     "one key changed in both, $same_rounds pairs: refused with its line: $conflicts_refused"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
