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


def main(usage, cases):
    """TABLE.py OUT_DIR [COMPARE ARGUMENT...]: writes the cases; with a
    command after OUT_DIR, runs it with the scripts appended and answers its
    exit code."""
    if len(sys.argv) < 2:
        print(usage, file=sys.stderr)
        return 2
    scripts = write(sys.argv[1], cases)
    if len(sys.argv) == 2:
        return 0
    return subprocess.run(sys.argv[2:] + scripts).returncode
