#!/usr/bin/env bash
# Kills a session's saves at every system call that touches the data files
# (the files themselves, their .TMP and .BAK files, and the folder, whose
# lock a save holds), one run per call, and checks what is left on disk
# each time: the data files are always there, whole, and hold the version
# before or after a save, byte for byte (so no other material's line
# changed), and a backup is a whole earlier version. The session is then
# run again, unkilled: what the killed save left (its .TMP file, its lock)
# must not stop it, and it ends with the files as an unkilled session does.
#
# The session saves COPPER's parameters and its variables (two rewrites of
# matlpars.dat) and its reference text (one of matlrefs.dat). It is killed
# three times over: as it runs here (the new file swapped in by exchanging
# names), with every renameat2() failing as it does on a file system that
# cannot exchange names (the file read kept as the backup by a second name,
# the new file renamed over it), and with every link() failing too, as on a
# file system without hard links, where the backup is a copy.
#
# Each call is told apart by its name and how many calls of that name the
# program made before it, as strace's injection counts them; the trace of
# every killed run shows where the kill landed, and a kill that landed on
# any other call fails the test.
#
# Usage: save_kill_test.sh <korvel program> <folder of the shipped data files>
set -euo pipefail

korvel=$(realpath "$1")
data=$(realpath "$2")
command -v strace >/dev/null || { echo "strace is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run="$work/run"

# Parameters: line 1, 1400, N, Y to the save. Variables: line 9 (KorCnN),
# 12, finished, saved. References: typed over, finished (Alt-W), saved.
# Then the input ends and the next prompt ends the program.
keys=$'y1\r1400\rny'$'y9\r12\ryy'$'yCu\x1bwyy'
names=(matlpars.dat matlpars.TMP matlpars.BAK matlrefs.dat matlrefs.TMP matlrefs.BAK)

fresh_folder() {
  rm -rf "$run"
  mkdir "$run"
  cp "$data/matlpars.dat" "$data/matlrefs.dat" "$run/"
}

# The session under strace with the given options, its trace in the file
# `trace` with the folder's path written as RUN. Exits with the session's
# code (128 + 9 when killed).
traced_session() {  # trace, strace options...
  local trace=$1 code=0
  shift
  { (cd "$run" && exec strace -f -qq -y -o "$trace" "$@" "$korvel" COPPER <<<"$keys" >/dev/null 2>&1) || code=$?; } 2>/dev/null
  sed -i "s|$run|RUN|g" "$trace"
  return "$code"
}

# A traced call that touches the data files: a path argument naming one of
# them or the folder ("."), or a descriptor open on one of them or on the
# folder (strace -y shows its path; AT_FDCWD is not counted).
touches_data='"(RUN/)?matl(pars|refs)\.(dat|TMP|BAK)"|[0-9]<RUN/matl(pars|refs)\.(dat|TMP|BAK)>|[0-9]<RUN>|"\."'

# The calls of a trace that touch the data files, as "<name> <n>": the
# n-th call of that name in the program.
calls_on_data() {  # trace
  awk -v pattern="$touches_data" '
    match($0, /^[0-9]+ +[a-z0-9_]+\(/) {
      call = $2; sub(/\(.*/, "", call)
      n[call]++
      if ($0 ~ pattern) print call, n[call]
    }' "$1"
}

sum() { sha1sum <"$1" | cut -c1-40; }

# The uninterrupted session gives every version a file may hold.
fresh_folder
traced_session "$work/trace" || { echo "the session ended with exit code $?" >&2; exit 1; }
grep -q '^[0-9]' "$work/trace" || { echo "no trace" >&2; exit 1; }
if [ "$(awk '{print $1}' "$work/trace" | sort -u | wc -l)" -ne 1 ]; then
  echo "the session ran more than one process; the counts of calls would not hold" >&2
  exit 1
fi
p0=$(sum "$data/matlpars.dat")
p1=$(sum "$run/matlpars.BAK")  # after the parameters, before the variables
p2=$(sum "$run/matlpars.dat")
r0=$(sum "$data/matlrefs.dat")
r1=$(sum "$run/matlrefs.dat")
if [ "$p0" = "$p1" ] || [ "$p1" = "$p2" ] || [ "$r0" = "$r1" ]; then
  echo "the session did not save three times" >&2
  exit 1
fi

version() {  # which version a file holds, or "torn"
  local s
  s=$(sum "$1")
  for v in p0 p1 p2 r0 r1; do
    [ "$s" = "${!v}" ] && { echo "$v"; return; }
  done
  echo torn
}

failures=0
fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# What a killed run left: every file's version, checked.
check_left() {  # what was killed, mode
  local state="" name file v
  for name in "${names[@]}"; do
    file="$run/$name"
    [ -e "$file" ] || continue
    v=$(version "$file")
    case "$name:$v" in
      matlpars.dat:p[012] | matlrefs.dat:r[01] | matlpars.BAK:p[01] | matlrefs.BAK:r0) ;;
      *.TMP:*) v=${v/torn/part} ;;  # a .TMP file is the save's own scratch
      # Without hard links the backup is a copy, which a kill can cut short.
      *.BAK:torn) [ "$2" = "no hard links" ] && v=part || fail "killed at $1: $name holds $v" ;;
      *) fail "killed at $1: $name holds $v" ;;
    esac
    state+="$name=$v "
  done
  [[ $state = *matlpars.dat=*matlrefs.dat=* ]] || fail "killed at $1: a data file is missing ($state)"
  states["$2: $state"]=1
}

# The session run again after a kill must save as if nothing had happened.
check_next_session() {  # what was killed
  local code=0
  (cd "$run" && exec "$korvel" COPPER <<<"$keys" >/dev/null 2>&1) || code=$?
  if [ "$code" != 0 ] || [ "$(version "$run/matlpars.dat")" != p2 ] || [ "$(version "$run/matlrefs.dat")" != r1 ] ||
     [ -e "$run/matlpars.TMP" ] || [ -e "$run/matlrefs.TMP" ]; then
    fail "killed at $1: the next session ends with $code, leaving $(ls "$run" | tr '\n' ' ')"
  fi
}

declare -A states
kill_every_call() {  # mode, strace options of the mode...
  local mode=$1 call n landed
  shift
  fresh_folder
  traced_session "$work/trace" "$@" || { fail "$mode: the session ended with exit code $?"; return; }
  local -a calls
  mapfile -t calls < <(calls_on_data "$work/trace")
  local -A kinds=()
  local killed=0
  for entry in "${calls[@]}"; do
    read -r call n <<<"$entry"
    # The failing renameat2() and link() of the other file systems are
    # injected already; a kill there is a kill at the call before it.
    [[ $mode = no* ]] && [ "$call" = renameat2 ] && continue
    [ "$mode" = "no hard links" ] && [ "$call" = link ] && continue
    fresh_folder
    traced_session "$work/killed" "$@" -e inject="$call":signal=KILL:when="$n" || true
    landed=$(grep -E -B1 '^[0-9]+ +\+\+\+ killed by SIGKILL' "$work/killed" | head -1 || true)
    if [[ ! $landed =~ ^[0-9]+\ +$call\( ]] || ! grep -Eq "$touches_data" <<<"$landed"; then
      fail "$mode: the kill at $call #$n landed elsewhere: ${landed:-(not killed)}"
      continue
    fi
    killed=$((killed + 1))
    kinds[$call]=$((${kinds[$call]:-0} + 1))
    check_left "$call #$n" "$mode"
    check_next_session "$call #$n"
  done
  local summary=""
  for call in $(printf '%s\n' "${!kinds[@]}" | sort); do summary+="$call ${kinds[$call]}, "; done
  echo "$mode: $killed calls killed: ${summary%, }"
}

kill_every_call "hard links"
kill_every_call "no name exchange" -e inject=renameat2:error=EINVAL
kill_every_call "no hard links" -e inject=renameat2:error=EINVAL -e inject=link:error=EPERM

echo "states found: ${#states[@]}"
for state in "${!states[@]}"; do echo "  $state"; done | sort
[ "$failures" -eq 0 ]
