"""command_line_table.py SHEETHOST LAUNCHER: command lines that the host
programs refuse, and --help, given to sheethost on our stand-ins and to
sheethost.exe under Wine (through LAUNCHER, tools/sheethost-wine): each
case's exit code, output and error output, the same on both where the
programs take the same options and each its own where one has no use for
an option. Fails when any case prints or ends otherwise.
"""

import subprocess
import sys

HELP = "; --help lists the options\n"

# Each case: the command line, the exit code, and the error output: one
# text for both programs, or (sheethost, sheethost.exe).
CASES = [
    (["--bogus"], 2, "sheethost: unknown option --bogus" + HELP),
    (["book.csv"], 2, 'sheethost: unexpected argument "book.csv"' + HELP),
    (["--csv", "c.csv", "--script"], 2, "sheethost: --script needs a value" + HELP),
    (["--csv", "", "--script", "s"], 2, "sheethost: --csv has an empty value" + HELP),
    (["--module=m.xll"], 2, "sheethost: --module=m.xll is not an option: write --module m.xll" + HELP),
    (["--help", "--bogus"], 2, "sheethost: unknown option --bogus" + HELP),
    (["--script", "s", "--port", "0"], 2,
     ("sheethost: --port means nothing with --script: a script serves no page" + HELP,
      "sheethost: --port means nothing to sheethost.exe, which serves no page" + HELP)),
]


def run(command):
    done = subprocess.run(command, capture_output=True, timeout=300)
    return (done.returncode, done.stdout.decode("utf-8", "replace"),
            done.stderr.decode("utf-8", "replace"))


def main():
    if len(sys.argv) != 3:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    sheethost, launcher = sys.argv[1:]
    failed = 0
    for arguments, code, errors in CASES:
        expected = errors if isinstance(errors, tuple) else (errors, errors)
        for side, program, wanted in (("sheethost", sheethost, expected[0]),
                                      ("sheethost.exe", launcher, expected[1])):
            got = run([program] + arguments)
            if got != (code, "", wanted):
                failed += 1
                print(f"{arguments} on {side}: exit {got[0]} with output {got[1]!r} and errors "
                      f"{got[2]!r}, not exit {code} with errors {wanted!r}")
    # The one help text, on standard output, from both.
    linux_help = run([sheethost, "--help"])
    wine_help = run([launcher, "--help"])
    if linux_help[0] != 0 or linux_help[2] or not linux_help[1].startswith("usage: sheethost"):
        failed += 1
        print(f"sheethost --help: exit {linux_help[0]}, errors {linux_help[2]!r}, "
              f"output {linux_help[1]!r}")
    if wine_help != linux_help:
        failed += 1
        print(f"sheethost.exe --help: exit {wine_help[0]}, errors {wine_help[2]!r}, "
              f"output {wine_help[1]!r}, not sheethost's")
    if failed:
        print(f"{failed} runs differ from what was expected")
        return 1
    print(f"all {len(CASES)} refused command lines and --help as expected on both programs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
