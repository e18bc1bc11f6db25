#!/usr/bin/env bash
# Times whole runs of the map programs, as a user starts them: a fast run of
# the shipped COPPER map with its PNG at 40 steps (the data as shipped) and
# at 299 steps, `korvel --version`, and `linesort` starting up and sorting
# three lines. Each command runs `runs` times after a warm-up; with a second
# build folder the two builds take turns, run by run, so both see the same
# machine. Prints the median and the minimum of CPU time (user + system)
# and of wall time, in milliseconds, and checks that both builds write the
# same pixels in their PNG files.
#
#   src/map/bench.sh [build folder] [build folder to compare] [runs]
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
new=$(realpath "${1:-$here/build}")
old=${2:+$(realpath "$2")}
runs=${3:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two working copies of the shipped data: as shipped, and with COPPER at 299 steps.
mkdir -p "$work/s40" "$work/s299"
cp "$here"/data/matlpars.dat "$here"/data/matlrefs.dat "$work/s40/"
cp "$here"/data/matlpars.dat "$here"/data/matlrefs.dat "$work/s299/"
printf 'COPPER    KorStN  2.99000000000000E+0002\n' >>"$work/s299/matlpars.dat"
printf 'n1\n3\n' >"$work/keys.txt"
printf 'b\nc\na\n' >"$work/lines.txt"

python3 - "$work" "$runs" "$new" ${old:+"$old"} <<'PY'
import os, statistics, subprocess, sys, time

work, runs, builds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def commands(build):
    korvel = f"{build}/src/control/korvel"
    tag = str(builds.index(build))
    return {
        "COPPER map + PNG, 40 steps": ([korvel, "COPPER", "/f", f"--plot=cu{tag}.png"], f"{work}/s40", None),
        "COPPER map + PNG, 299 steps": ([korvel, "COPPER", "/f", f"--plot=cu{tag}.png"], f"{work}/s299", None),
        "korvel --version": ([korvel, "--version"], work, None),
        "linesort, three lines": ([f"{build}/src/linesort/linesort", "lines.txt", f"out{tag}.txt"], work, "keys.txt"),
    }

def run_once(argv, cwd, keys):
    stdin = open(os.path.join(work, keys)) if keys else subprocess.DEVNULL
    start = time.perf_counter()
    p = subprocess.Popen(argv, cwd=cwd, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    if keys: stdin.close()
    return 1000 * (usage.ru_utime + usage.ru_stime), 1000 * wall

table = {b: commands(b) for b in builds}
for name in table[builds[0]]:
    times = {b: ([], []) for b in builds}
    for b in builds: run_once(*table[b][name])  # warm-up
    for _ in range(runs):
        for b in builds:
            cpu, wall = run_once(*table[b][name])
            times[b][0].append(cpu)
            times[b][1].append(wall)
    print(f"== {name} ({runs} runs each, ms)")
    for b in builds:
        cpu, wall = times[b]
        print(f"  {b}: cpu median {statistics.median(cpu):6.2f} min {min(cpu):6.2f}"
              f" | wall median {statistics.median(wall):6.2f} min {min(wall):6.2f}")
    if len(builds) == 2:
        ratio = statistics.median(times[builds[0]][0]) / statistics.median(times[builds[1]][0])
        print(f"  cpu median, first build / second: {ratio:.2f}")
PY

if [ -n "$old" ]; then
  # The same pixels, whatever the compression: both PNG files decoded.
  python3 - "$work" <<'PY'
import struct, sys, zlib

def rgb(path):
    data = open(path, "rb").read()
    at, idat = 8, b""
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + size]
        at += 12 + size
        if kind == b"IHDR": width, height, depth = struct.unpack(">IIB", chunk[:9])
        elif kind == b"PLTE": palette = chunk
        elif kind == b"IDAT": idat += chunk
    raw, stride = zlib.decompress(idat), (width * depth + 7) // 8
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = row[x - 1] if x else 0
            b, c = previous[x], previous[x - 1] if x else 0
            p = a + b - c
            paeth = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
            row[x] = (row[x] + (0, a, b, (a + b) >> 1, paeth)[kind]) & 255
        previous = row
        for x in range(width):
            bit = x * depth
            v = row[bit // 8] >> (8 - depth - bit % 8) & ((1 << depth) - 1)
            out += palette[3 * v:3 * v + 3]
    return bytes(out)

work = sys.argv[1]
for steps in (40, 299):
    same = rgb(f"{work}/s{steps}/cu0.png") == rgb(f"{work}/s{steps}/cu1.png")
    print(f"{steps} steps: {'the same pixels' if same else 'THE PIXELS DIFFER'} in both builds' PNG")
PY
fi
