"""files_table.py SHEETHOST LAUNCHER OUT_DIR: the files a person names,
each of a kind or size the program must refuse, given to sheethost on our
stand-ins and to sheethost.exe under Wine (through LAUNCHER,
tools/sheethost-wine): each case's exit code and error output, the same on
both where the platforms agree and each its own where the program's bounds
differ (a 32-bit program holds a smaller CSV file). Wine's names for the
paths (Z:\\...) are read back as the Linux paths they are. Fails when any
case prints or ends otherwise.
"""

import os
import re
import shutil
import subprocess
import sys

MAX_SCRIPT_BYTES = 1024 * 1024
MAX_LINE_BYTES = 1024
# The largest CSV file a sheet comes from (256 quoted fields of 255
# three-byte characters, commas and CR LF, on 16384 rows, and a byte order
# mark), and the most a 32-bit program holds.
MAX_CSV_BYTES = 3 + 16384 * (256 * (2 + 255 * 3) + 255 + 2)
MAX_CSV_BYTES_32 = 128 * 1024 * 1024


def sparse(path, size):
    with open(path, "wb") as file:
        file.truncate(size)


def text(path, content):
    with open(path, "w", encoding="utf-8") as file:
        file.write(content)


def larger(bound, size, at_most):
    return f"is larger than {bound} ({size} bytes, at most {at_most})"


# A Windows directory that is a plain file: said as the program starts, and
# on the stand-ins as each write fails too.
NOT_SAVED = ("sheethost: settings will not be saved: FILE: is not a folder\n"
             "sheethost: settings will not be saved: FILE/KORVI5.INI: cannot create a file"
             " beside it: Not a directory\n",
             "sheethost: settings will not be saved: FILE: is not a folder\n")

# Each case: name, how to make its file (given its path), the command line
# with FILE for it, the exit code, and the error output with FILE for its
# path: one text for both platforms, or (stand-ins, Win32).
CASES = [
    ("script_fifo", os.mkfifo, ["--script", "FILE"], 1,
     "sheethost: script FILE: is a pipe, not a regular file\n"),
    ("script_device", None, ["--script", "/dev/zero"], 1,
     "sheethost: script /dev/zero: is a device, not a regular file\n"),
    ("script_folder", os.mkdir, ["--script", "FILE"], 1,
     "sheethost: script FILE: is a folder, not a regular file\n"),
    ("script_too_large", lambda p: sparse(p, MAX_SCRIPT_BYTES + 1), ["--script", "FILE"], 1,
     "sheethost: script FILE: "
     + larger("the largest script", MAX_SCRIPT_BYTES + 1, MAX_SCRIPT_BYTES) + "\n"),
    ("script_at_its_bound", lambda p: text(p, "#" * (MAX_SCRIPT_BYTES - 12) + "\nprint zoom\n"),
     ["--script", "FILE"], 0, ""),
    ("line_at_its_bound", lambda p: text(p, "#" * MAX_LINE_BYTES + "\r\nprint zoom\n"),
     ["--script", "FILE"], 0, ""),
    ("line_too_long", lambda p: text(p, "print zoom\ntype " + "7" * MAX_LINE_BYTES + "\nprint zoom\n"),
     ["--script", "FILE"], 2,
     "script:2: the line is longer than 1024 bytes: it starts \"type " + "7" * 35 + "\"...\n"),
    # The add-in ignores a profile write's answer; the program says that the
    # settings will not be saved, as it starts, and on the stand-ins as each
    # write fails too. The script goes on.
    ("windows_dir_a_plain_file", lambda p: text(p, ""),
     ["--windows-dir", "FILE", "--script", "ZOOM"], 0, NOT_SAVED),
    ("windows_dir_a_plain_file_again", lambda p: text(p, ""),
     ["--windows-dir", "FILE", "--script", "ZOOM"], 0, NOT_SAVED),
    ("csv_fifo", os.mkfifo, ["--csv", "FILE", "--script", "SCRIPT"], 1,
     "sheethost: FILE: is a pipe, not a regular file\n"),
    ("csv_folder", os.mkdir, ["--csv", "FILE", "--script", "SCRIPT"], 1,
     "sheethost: FILE: is a folder, not a regular file\n"),
    ("csv_beyond_32_bits", lambda p: sparse(p, MAX_CSV_BYTES_32 + 1),
     ["--csv", "FILE", "--script", "SCRIPT"], 1,
     ("sheethost: FILE: line 1: a field of more than 255 characters\n",
      "sheethost: FILE: " + larger("the largest CSV file a 32-bit program holds",
                                   MAX_CSV_BYTES_32 + 1, MAX_CSV_BYTES_32) + "\n")),
    ("csv_beyond_a_sheet", lambda p: sparse(p, MAX_CSV_BYTES + 1),
     ["--csv", "FILE", "--script", "SCRIPT"], 1,
     ("sheethost: FILE: " + larger("the largest CSV file a sheet holds",
                                   MAX_CSV_BYTES + 1, MAX_CSV_BYTES) + "\n",
      "sheethost: FILE: " + larger("the largest CSV file a 32-bit program holds",
                                   MAX_CSV_BYTES + 1, MAX_CSV_BYTES_32) + "\n")),
]


# What a case prints, where that matters: settings that cannot be saved are
# nowhere to be read, on either platform, nor left for the next run (the
# case after the first one of its kind runs in the same Wine prefix).
OUTPUTS = {
    "windows_dir_a_plain_file": "zoom: 150\n(no KORVI5.INI)\n",
    "windows_dir_a_plain_file_again": "zoom: 150\n(no KORVI5.INI)\n",
}


def linux_paths(output):
    r"""Z:\tmp\x as /tmp/x."""
    return re.sub(r"Z:((?:\\[^\s\\:]+)+)", lambda m: m.group(1).replace("\\", "/"), output)


def run(command, windows):
    if "--windows-dir" not in command:
        command = command + ["--windows-dir", windows]
    done = subprocess.run(command, capture_output=True, timeout=300)
    return (done.returncode, linux_paths(done.stderr.decode("utf-8", "replace")),
            done.stdout.decode("utf-8", "replace"))


def main():
    if len(sys.argv) != 4:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    sheethost, launcher, out = sys.argv[1:]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    script = os.path.join(out, "print_zoom.script")
    text(script, "print zoom\n")
    zoom = os.path.join(out, "zoom.script")
    text(zoom, "open\nrun KORVIVistelXLL\nclick IDC_ZOOM_EDIT\nkey home\nkey shift+end\n"
         "type 150%\nclick IDOK\nprint zoom\nprint settings\n")
    failed = 0
    for name, make, arguments, code, errors in CASES:
        path = os.path.join(out, name)
        if make is not None:
            make(path)
        given = {"FILE": path, "SCRIPT": script, "ZOOM": zoom}
        arguments = [given.get(a, a) for a in arguments]
        expected = errors if isinstance(errors, tuple) else (errors, errors)
        for side, command, wanted in (("stand-ins", [sheethost], expected[0]),
                                      ("Win32", [launcher], expected[1])):
            code_got, errors_got, output = run(command + arguments,
                                               os.path.join(out, name + "." + side))
            wanted = (code, wanted.replace("FILE", path))
            if (code_got, errors_got) != wanted:
                failed += 1
                print(f"{name} on {side}: exit {code_got} with {errors_got!r}, "
                      f"not exit {wanted[0]} with {wanted[1]!r}")
            if name in OUTPUTS and output != OUTPUTS[name]:
                failed += 1
                print(f"{name} on {side}: printed {output!r}, not {OUTPUTS[name]!r}")
    if failed:
        print(f"{failed} runs differ from what was expected")
        return 1
    print(f"all {len(CASES)} cases as expected on both platforms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
