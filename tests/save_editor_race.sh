#!/usr/bin/env bash
# A program that takes no lock (an editor) changes matlpars.dat while korvel
# saves COPPER's T-melt into it: the editor's change must never be lost
# without a word. After each round the file must hold the editor's change;
# korvel's must be there too, unless korvel ended with exit code 4 and a
# message (it then changed nothing, or said which file holds the editor's
# version), or unless the editor's own write came after korvel's and
# replaced it (counted, not failed: the later writer wins).
#
# The editor changes the file four ways, each `rounds` times: appending a
# line; writing a changed copy and renaming it over the file; rewriting the
# file in place with one value changed; and writing it in place in two parts
# a second apart, the save falling between the two. In the first three,
# korvel is held up for a moment by strace at the call where the editor's
# change does most harm (its last check before the swap, the swap itself,
# or nowhere) and the editor strikes at a random moment around it. In the
# fourth, the writer starts once korvel has read the material, and korvel's
# save is held up at its lock until the writer's pause has begun.
#
# Usage: save_editor_race.sh <korvel program> <folder of the shipped data files> [rounds]
set -euo pipefail

korvel=$(realpath "$1")
data=$(realpath "$2")
rounds=${3:-20}
command -v strace >/dev/null || { echo "strace is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/run"
keys=$'y1\r1400\rny'
ours='^COPPER +T-melt +1\.40000000000000E\+0003'
failures=0
fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

fresh_folder() {
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$data/matlpars.dat" "$data/matlrefs.dat" "$folder/"
}

# The editor's change, one way. Each leaves a line or value that shows it.
edit() {  # way
  local file="$folder/matlpars.dat"
  case $1 in
    append) echo "NICKEL    Colour  1.00000000000000E+0000" >>"$file" ;;
    rename)
      { cat "$file"; echo "NICKEL    Colour  2.00000000000000E+0000"; } >"$file.edit"
      mv "$file.edit" "$file" ;;
    in-place)
      sed 's/^\(LEAD  *T-melt  *\).*/\1 6.02000000000000E+0002/' "$file" >"$work/edit"
      cat "$work/edit" >"$file" ;;
    two-part)
      { cat "$file"; echo "NICKEL    Colour  4.00000000000000E+0000"; } >"$work/edit"
      { head -n 100 "$work/edit"; sleep 1; tail -n +101 "$work/edit"; } >"$file" ;;
  esac
}
editor_mark() {  # way: what the file holds after the editor's change
  case $1 in
    append) echo '^NICKEL +Colour +1\.0' ;;
    rename) echo '^NICKEL +Colour +2\.0' ;;
    in-place) echo '^LEAD +T-melt +6\.02' ;;
    two-part) echo '^NICKEL +Colour +4\.0' ;;
  esac
}

# The strace options that hold korvel up: where, for round `i`.
hold_up() {  # way, round
  case $1 in
    two-part) echo "-e trace=openat -e inject=flock:delay_enter=600000:when=1" ;;
    *) case $(($2 % 3)) in
         0) echo "-e inject=fsync:delay_enter=300000:when=1" ;;
         1) echo "-e inject=link,renameat2:delay_enter=300000:when=1" ;;
         2) echo "" ;;
       esac ;;
  esac
}

declare -A runs lost refused overwritten
for way in append rename in-place two-part; do
  runs[$way]=0 lost[$way]=0 refused[$way]=0 overwritten[$way]=0
  for ((i = 0; i < rounds; i++)); do
    fresh_folder
    # shellcheck disable=SC2046
    rm -f "$work/trace"
    (cd "$folder" && code=0 && strace -f -qq -o "$work/trace" $(hold_up "$way" "$i") "$korvel" COPPER \
       <<<"$keys" >"$work/out" 2>&1 || code=$?; echo "$code" >"$work/rc") &
    saver=$!
    if [ "$way" = two-part ]; then
      # Once korvel has read the material (and gone on to the reference
      # file), while its save is held up at the lock.
      tries=0
      until grep -q 'matlrefs\.dat' "$work/trace" 2>/dev/null || [ "$tries" -gt 500 ]; do
        tries=$((tries + 1))
        sleep 0.01
      done
    else
      sleep "0.$((RANDOM % 5))$((RANDOM % 10))"
    fi
    edit "$way"
    wait "$saver" || true
    rc=$(cat "$work/rc" 2>/dev/null || echo none)
    runs[$way]=$((runs[$way] + 1))
    file="$folder/matlpars.dat"
    what="$way, round $i: exit code $rc"
    if [ "$rc" = 4 ] && grep -q ERROR "$work/out"; then
      refused[$way]=$((refused[$way] + 1))
      # The editor's version is in the data file, or in the file named.
      if ! grep -Eq "$(editor_mark "$way")" "$file" && ! grep -Eq "$(editor_mark "$way")" "$folder/matlpars.BAK"; then
        lost[$way]=$((lost[$way] + 1))
        fail "$what: refused, and the editor's change is nowhere"
      fi
      continue
    fi
    [ "$rc" = 0 ] || { fail "$what"; cat "$work/out" >&2; continue; }
    if ! grep -Eq "$(editor_mark "$way")" "$file"; then
      lost[$way]=$((lost[$way] + 1))
      fail "$what: the editor's change is lost"
    elif ! grep -Eq "$ours" "$file"; then
      # The editor wrote the file it had read before korvel's save, after it.
      overwritten[$way]=$((overwritten[$way] + 1))
    fi
    [ "$(wc -l <"$file")" -ge 312 ] || fail "$what: the file has $(wc -l <"$file") lines"
    ls "$folder" | grep -q '\.TMP$' && fail "$what: a .TMP file is left"
  done
  echo "editor $way: saves ${runs[$way]}, editor's changes ${runs[$way]}, lost ${lost[$way]}," \
       "refused with a message ${refused[$way]}, korvel's change written over by the editor ${overwritten[$way]}"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
