#!/usr/bin/env bash
# Kills a session's saves at every system call on the data files, one run
# per call, and checks what is left on disk each time: the data files are
# always whole and hold the version before or after a save, byte for byte
# (so no other material's line changed), and a backup is a whole earlier
# version. The session saves COPPER's parameters and its variables (two
# rewrites of matlpars.dat) and its reference text (one of matlrefs.dat).
#
# Usage: save_kill_test.sh <korvel program> <folder of the shipped data files>
set -euo pipefail

korvel=$1
data=$2
command -v strace >/dev/null || { echo "strace is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Parameters: line 1, 1400, N, Y to the save. Variables: line 9 (KorCnN),
# 12, finished, saved. References: typed over, finished (Alt-W), saved.
# Then the input ends and the next prompt ends the program.
keys=$'y1\r1400\rny'$'y9\r12\ryy'$'yCu\x1bwyy'
names=(matlpars.dat matlpars.TMP matlpars.BAK matlrefs.dat matlrefs.TMP matlrefs.BAK)

fresh_folder() {
  rm -rf "$work/run"
  mkdir "$work/run"
  cp "$data/matlpars.dat" "$data/matlrefs.dat" "$work/run/"
}

path_options() {
  for name in "${names[@]}"; do printf -- '-P\n%s\n-P\n%s\n' "$name" "$work/run/$name"; done
}
mapfile -t paths < <(path_options)

# The uninterrupted session gives every version a file may hold.
fresh_folder
(cd "$work/run" && strace -f -qq -o "$work/trace" "${paths[@]}" "$korvel" COPPER <<<"$keys" >/dev/null 2>&1) || true
p0=$(sha1sum <"$data/matlpars.dat")
p1=$(sha1sum <"$work/run/matlpars.BAK")  # after the parameters, before the variables
p2=$(sha1sum <"$work/run/matlpars.dat")
r0=$(sha1sum <"$data/matlrefs.dat")
r1=$(sha1sum <"$work/run/matlrefs.dat")
if [ "$p0" = "$p1" ] || [ "$p1" = "$p2" ] || [ "$r0" = "$r1" ]; then
  echo "the session did not save three times" >&2
  exit 1
fi

version() {  # which version a file holds, or "torn"
  local sum
  sum=$(sha1sum <"$1")
  for v in p0 p1 p2 r0 r1; do
    [ "$sum" = "${!v}" ] && { echo "$v"; return; }
  done
  echo torn
}

# Each traced call as its name and how many calls of that name came
# before it, counting the traced calls only, as strace's injection does.
mapfile -t calls < <(sed -nE 's/^[0-9]+ +([a-z0-9_]+)\(.*/\1/p' "$work/trace")
declare -A seen
declare -A states
failures=0
for call in "${calls[@]}"; do
  seen[$call]=$((${seen[$call]:-0} + 1))
  fresh_folder
  # (The shell's own "Killed" report is not wanted.)
  { (cd "$work/run" && exec strace -f -qq -o /dev/null "${paths[@]}" \
       -e inject="$call":signal=KILL:when="${seen[$call]}" "$korvel" COPPER <<<"$keys" >/dev/null 2>&1) || true; } 2>/dev/null
  state=""
  for name in "${names[@]}"; do
    file="$work/run/$name"
    if [ ! -e "$file" ]; then continue; fi
    v=$(version "$file")
    case "$name:$v" in
      matlpars.dat:p[012] | matlrefs.dat:r[01] | matlpars.BAK:p[01] | matlrefs.BAK:r0) ;;
      *.TMP:*) v=${v/torn/part} ;;  # a .TMP file is the save's own scratch
      *)
        echo "killed at $call #${seen[$call]}: $name holds $v" >&2
        failures=$((failures + 1))
        ;;
    esac
    state+="$name=$v "
  done
  case "$state" in
    *matlpars.dat=*matlrefs.dat=*) ;;
    *)
      echo "killed at $call #${seen[$call]}: a data file is missing ($state)" >&2
      failures=$((failures + 1))
      ;;
  esac
  states["$state"]=1
done

echo "kills tried: ${#calls[@]}, states found: ${#states[@]}"
for state in "${!states[@]}"; do echo "  $state"; done | sort
[ "$failures" -eq 0 ]
