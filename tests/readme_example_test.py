#!/usr/bin/env python3
"""The README's examples run as the README says, and print what it shows.

An example is a ```python block followed by a ```sh block (the commands
that make its input and run it, the script saved under the name given in
the ```sh block's `python3 NAME` line) and a ```text block (what the
commands print). Each example runs in a fresh folder that holds the
shipped data files.

    readme_example_test.py README.md KORVEL DATA_DIR
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

BLOCK = re.compile(r"^```(\w+)\n(.*?)^```$", re.S | re.M)


def examples(readme):
    """(script, commands, expected output) of each example, in order."""
    blocks = [(m.group(1), m.group(2)) for m in BLOCK.finditer(readme)]
    found = []
    for i, (kind, text) in enumerate(blocks):
        if kind != "python" or i + 2 >= len(blocks):
            continue
        (sh, commands), (out, printed) = blocks[i + 1], blocks[i + 2]
        if sh == "sh" and out == "text" and "python3 " in commands:
            found.append((text, commands, printed))
    return found


def run(commands, script, korvel, data_dir):
    """What the commands print, run in a folder of their own."""
    with tempfile.TemporaryDirectory() as folder:
        for name in ("matlpars.dat", "matlrefs.dat", "creep-tests.csv"):
            shutil.copy(os.path.join(data_dir, name), folder)
        printed = ""
        for line in commands.splitlines():
            words = shlex.split(line)
            if not words:
                continue
            if words[0] == "korvel":
                words[0] = korvel
            elif words[0] == "python3":
                with open(os.path.join(folder, words[1]), "w") as f:
                    f.write(script)
                words[0] = sys.executable
            else:
                sys.exit(f"not a command of the examples: {line}")
            done = subprocess.run(words, cwd=folder, capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL)
            # 2: the map was drawn and the data check warned.
            if done.returncode not in (0, 2):
                sys.exit(f"{line}: exit code {done.returncode}\n{done.stdout}{done.stderr}")
            if words[0] == sys.executable:
                printed += done.stdout
        return printed


def main():
    readme_path, korvel, data_dir = (os.path.abspath(a) for a in sys.argv[1:4])
    with open(readme_path) as f:
        found = examples(f.read())
    if not found:
        sys.exit("no example in " + readme_path)
    failed = 0
    for script, commands, expected in found:
        printed = run(commands, script, korvel, data_dir)
        if printed != expected:
            failed += 1
            print(f"--- {commands.strip()}\n--- the README shows:\n{expected}"
                  f"--- the program prints:\n{printed}")
    print(f"{len(found) - failed} of {len(found)} examples print what the README shows")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
