"""What the generated tables share: each case written as OUT_DIR/NAME.script,
with OUT_DIR/NAME.ini where it starts from a settings file (the KORVI5.INI
that the comparison puts in the Windows directory), and the command line
that runs the comparison on them.
"""

import os
import shutil
import subprocess
import sys


def write(out, cases):
    """Writes the cases, each (name, script text, settings text or None),
    into a fresh OUT_DIR; answers the scripts' paths."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    names = [name for name, _, _ in cases]
    twice = sorted({name for name in names if names.count(name) > 1})
    assert not twice, "cases of one name: " + ", ".join(twice)
    scripts = []
    for name, script, settings in cases:
        path = os.path.join(out, name + ".script")
        with open(path, "w", encoding="utf-8") as file:
            file.write(script)
        if settings is not None:
            with open(os.path.join(out, name + ".ini"), "wb") as file:
                file.write(settings.encode("cp1252"))
        scripts.append(path)
    return scripts


def part_of(cases, part):
    """The K-th of N runs of consecutive cases, for part "K/N"."""
    number, count = (int(word) for word in part.split("/"))
    assert 1 <= number <= count, "no part " + part
    return cases[(number - 1) * len(cases) // count:number * len(cases) // count]


def main(usage, cases):
    """TABLE.py [--part=K/N] OUT_DIR [COMPARE ARGUMENT...]: writes the
    cases, or the K-th of N parts of them (so that a long table runs as
    several tests, each telling when it is done); with a command after
    OUT_DIR, runs it with the scripts appended and answers its exit code."""
    arguments = sys.argv[1:]
    if arguments and arguments[0].startswith("--part="):
        cases = part_of(cases, arguments.pop(0)[len("--part="):])
    if not arguments:
        print(usage, file=sys.stderr)
        return 2
    scripts = write(arguments[0], cases)
    if len(arguments) == 1:
        return 0
    return subprocess.run(arguments[1:] + scripts).returncode
