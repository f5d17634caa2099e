#!/usr/bin/env python3
"""profile_table.py OUT_DIR [COMPARE ARGUMENT...]: every shape of settings
file the add-in may find, as scripts that read it and write it back.

Each case becomes OUT_DIR/NAME.script and, unless the case has no file,
OUT_DIR/NAME.ini: the KORVI5.INI that the comparison puts in the Windows
directory before the run. The script opens the zoom dialog, prints what the
add-in read (the range labels and the two lists), confirms a zoom and prints
the settings file. With a command after OUT_DIR, that command is run with
the generated scripts appended (compare_platforms.sh and its arguments), and
its exit code is this program's.
"""

import sys

import table_scripts

SECTION = "KORVI5ExcelVistel"
KEY = "KORVI5ExcelVistel"
# A line that fills every control: a range of 20% to 300%, three previous
# settings and three fixed ones, the last of them in the line's last field.
LINE = "20,300,3,50,60,70,0,0,100,150,0,0,250"
# A line that a confirmed zoom writes back as it was: no history is kept, so
# neither platform writes the file. Wine's writer rewrites the whole file
# from what it parsed, dropping blank lines and respacing and re-ending lines
# nobody touched, where the platform keeps them byte for byte
# (docs/platform-differences.md); the files with such lines hold this one.
KEPT = "20,300,0,0,0,0,0,0,100,150,0,0,250"

def zero_padded(fields, last_at):
    """The fields joined by commas, leading zeros spread over all but the
    last so that the last field starts at index last_at."""
    head = list(fields[:-1])
    spare = last_at - len(",".join(head)) - 1
    for i in range(spare):
        head[i % len(head)] = "0" + head[i % len(head)]
    assert spare >= 0 and all(len(field) <= 15 for field in head)
    return ",".join(head + [fields[-1]])


# Longer than the add-in's 128-byte buffer, which cuts the last field's 250
# to 25; a fourteenth field, which the add-in does not read, makes it 130.
LONG = zero_padded(LINE.split(","), 125) + ",9"
assert len(LONG) == 130 and LONG[:127].endswith(",25"), LONG

CONFIRM_OK = ["click IDOK"]
CONFIRM_TYPED = ["key alt+z", "type 150", "key enter"]


def header(section=SECTION):
    return "[" + section + "]"


def entry(value=LINE, key=KEY):
    return key + "=" + value


def crlf(*lines):
    return "".join(line + "\r\n" for line in lines)


def lf(*lines):
    return "".join(line + "\n" for line in lines)


# (name, what it holds, the file's bytes or None for no file, the confirming input)
CASES = [
    # Comments, blank lines and other sections.
    ("plain", "the section and its line, CR LF", crlf(header(), entry()), CONFIRM_OK),
    ("comments", "comments before the section and the line",
     crlf("; zoom settings", header(), "; min,max,count,previous,fixed", entry()), CONFIRM_OK),
    ("blank_lines", "blank lines around the section and the line",
     crlf("", header(), "", entry(KEPT), ""), CONFIRM_OK),
    ("other_sections", "sections before and after it, parted by blank lines",
     crlf("[Before]", "A=1", "", header(), entry(KEPT), "", "[After]", "B=2"), CONFIRM_TYPED),
    ("other_sections_unparted", "sections before and after it, no blank lines",
     crlf("[Before]", "A=1", header(), entry(), "[After]", "B=2"), CONFIRM_TYPED),
    ("other_section_only", "another section, the add-in's new after it",
     crlf("[Other]", "A=1"), CONFIRM_OK),
    ("other_section_no_line_end", "another section whose last line has no end",
     "[Other]\r\nA=1", CONFIRM_OK),
    ("comment_only", "a comment alone", crlf("; nothing yet"), CONFIRM_OK),
    ("comment_only_no_line_end", "a comment alone, without a line end", "; nothing yet",
     CONFIRM_OK),
    ("other_key_in_section", "the section with another key before the add-in's",
     crlf(header(), "Other=1"), CONFIRM_OK),
    # Case and blanks in the section and key names.
    ("section_case", "the section's name in other case",
     crlf(header(SECTION.lower()), entry()), CONFIRM_OK),
    ("key_case", "the key's name in other case", crlf(header(), entry(key=KEY.upper())),
     CONFIRM_OK),
    ("key_case_kept", "the key's name in other case, the value written back",
     crlf(header(), entry(KEPT, key=KEY.lower())), CONFIRM_OK),
    ("section_inner_blanks", "blanks inside the section's brackets",
     crlf("[ " + SECTION + " ]", entry(KEPT)), CONFIRM_OK),
    ("section_outer_blanks", "blanks before and after the section's brackets",
     crlf("  " + header() + "  ", entry(KEPT)), CONFIRM_OK),
    ("key_leading_blanks", "blanks before the key", crlf(header(), "  " + entry()), CONFIRM_OK),
    # Blanks around "=".
    ("blanks_around_equals", "blanks around = and after the value",
     crlf(header(), KEY + " = " + LINE + "  "), CONFIRM_OK),
    ("tabs_around_equals", "tabs around = and after the value",
     crlf(header(), KEY + "\t=\t" + LINE + "\t"), CONFIRM_OK),
    ("blanks_kept", "blanks around =, the value written back",
     crlf(header(), KEY + " = " + KEPT), CONFIRM_OK),
    ("kept", "the value written back", crlf(header(), entry(KEPT)), CONFIRM_TYPED),
    ("quoted", "the value in double quotes", crlf(header(), entry('"' + LINE + '"')), CONFIRM_OK),
    # Line ends.
    ("lf", "LF alone", lf(header(), entry(KEPT)), CONFIRM_OK),
    ("no_line_end", "no end after the line", header() + "\r\n" + entry(), CONFIRM_OK),
    ("kept_no_line_end", "no end after the line, the value written back",
     header() + "\r\n" + entry(KEPT), CONFIRM_OK),
    ("ctrl_z_end", "a ^Z after the last line's end", crlf(header(), entry(KEPT)) + "\x1a",
     CONFIRM_OK),
    ("ctrl_z_after_value", "a ^Z right after a value",
     header() + "\r\n" + entry("20,300") + "\x1a", CONFIRM_OK),
    ("cr_after_value", "a CR after a quoted value, before CR LF",
     crlf(header(), entry('"' + LINE + '"') + "\r"), CONFIRM_OK),
    # Duplicate keys and sections; a key without "=".
    ("duplicate_keys", "the key twice", crlf(header(), entry(), entry("30,200")), CONFIRM_OK),
    ("duplicate_sections", "the section twice, the key in each",
     crlf(header(), entry(), header(), entry("30,200")), CONFIRM_OK),
    ("duplicate_sections_key_second", "the section twice, the key in the second",
     crlf(header(), "Other=1", header(), entry()), CONFIRM_OK),
    ("key_without_equals", "the key alone, without =", crlf(header(), KEY), CONFIRM_OK),
    ("key_without_equals_then_line", "the key alone, then the line",
     crlf(header(), KEY, entry()), CONFIRM_OK),
    # Long values; empty and missing files.
    ("value_127", "a value of 127 characters", crlf(header(), entry(LONG[:127])), CONFIRM_OK),
    ("value_130", "a value of 130 characters, cut by the add-in's buffer",
     crlf(header(), entry(LONG)), CONFIRM_OK),
    ("empty_file", "an empty file", "", CONFIRM_OK),
    ("no_file", "no file", None, CONFIRM_TYPED),
]

def script(description, confirm):
    lines = [
        "# A settings file with " + description + ": what the add-in read, and",
        "# the file after a confirmed zoom.",
        "open",
        "run KORVIVistelXLL",
        "print controls",
        *confirm,
        "print settings",
    ]
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    cases = [(name, script(description, confirm), text)
             for name, description, text, confirm in CASES]
    sys.exit(table_scripts.main(__doc__.splitlines()[0], cases))
