#!/usr/bin/env python3
"""host_keys_table.py OUT_DIR [COMPARE ARGUMENT...]: every key a person
presses on the host window, on its menu bar, in each of its menus, on its
grid and on its zoom box, from the states where the key's effect may
differ, as one script a case.

A case is a starting state (the add-in open or not; a dialog of the other
instance waiting while the keys go to the first instance's window; the
add-in's dialog just closed), a target the keys go to, reached as a person
reaches it (the grid as it is, the menu bar after Alt, a menu after its
Alt+letter, the zoom box after Tab, typed into or with its list dropped),
and one key or two. Its script prints the menus in use, the selection and
the host calls before the keys; then the top window, the menus, the
toolbar, the zoom, the selection, the top left cell shown, the status bar
and the host calls after them. A dialog or a menu still open at the end is closed
by the script's end, whose message names it.

With a command after OUT_DIR, that command is run with the generated
scripts appended (compare_platforms.sh and its arguments), and its exit
code is this program's.
"""

import sys
from dataclasses import dataclass

import table_scripts


@dataclass(frozen=True)
class Start:
    name: str
    what: str
    lines: tuple  # from the program's start to the state


# Every state begins with the window of the grid keys' script, so that a
# page of rows is the same on both platforms, and the active cell inside
# the sheet, so that every arrow has somewhere to go.
SHEET = ("window-size 700 500", "select C5")

NO_ADDIN = Start("no_addin", "the add-in not open", SHEET)
TOP = Start("top", "the add-in open", ("open",) + SHEET)
# Instance 2's zoom dialog waits while the keys go to instance 1's window.
OTHER_DIALOG = Start("other_dialog", "instance 2's zoom dialog waiting",
                     ("open", "instance 2", "open", "run KORVIVistelXLL", "instance 1") + SHEET)
# Instance 2's in-use box waits over instance 1's zoom dialog, which has the
# keys: instance 1's window is disabled below it.
IN_USE = Start("in_use", "instance 2's in-use box waiting over instance 1's zoom dialog",
               ("open",) + SHEET + ("instance 2", "open", "instance 1", "run KORVIVistelXLL",
                                    "instance 2", "run KORVIVistelXLL", "instance 1"))
# The second instance's window, whose Close may be chosen on both platforms.
SECOND = Start("second", "the second instance's window", ("open", "instance 2", "open") + SHEET)
DIALOG_CLOSED = Start("dialog_closed", "the add-in's dialog just closed",
                      ("open",) + SHEET + ("run KORVIVistelXLL", "key escape"))


@dataclass(frozen=True)
class Target:
    name: str
    reach: tuple  # the input from the state that takes the keys there
    mnemonics: tuple = ()  # the letters that choose or open one of its items
    letters: tuple = ("q",)  # letters that are no mnemonic of its items


GRID = Target("grid", ())
# Instance 1's window while its zoom dialog is up: the dialog has the keys.
ZOOM_DIALOG = Target("zoom_dialog", ())
BAR = Target("bar", ("key alt",), ("m", "a", "w"))
# The command's item has no "&": its initial is no mnemonic.
MACRO = Target("macro", ("key alt+m",), (), ("q", "k"))
ADD_INS = Target("add_ins", ("key alt+a",))
WINDOW = Target("window", ("key alt+w",), ("n", "1"))
SYSTEM = Target("system", ("key alt+space",), ("c",))
# The zoom box's field, its text all selected; typed into; its list dropped.
ZOOM_BOX = Target("zoom_box", ("key tab",))
ZOOM_TYPED = Target("zoom_typed", ("key tab", "type 12"))
ZOOM_LIST = Target("zoom_list", ("key tab", "key f4"))

# Keys by the names of the script's key verb.
ARROWS = ["left", "right", "up", "down"]
GRID_KEYS = ARROWS + ["shift+" + key for key in ARROWS] + [
    "pageup", "pagedown", "shift+pagedown", "home", "end", "ctrl+home", "ctrl+end", "tab",
    "enter", "escape", "q"]
# The keys that take the window into menu mode.
MENU_ENTRY = ["alt", "f10", "alt+m", "alt+a", "alt+w", "alt+space", "alt+q"]
BAR_KEYS = ARROWS + ["home", "end", "enter", "space", "escape", "alt", "f10"]
MENU_KEYS = ARROWS + ["home", "end", "enter", "space", "escape", "alt", "f10"]
ZOOM_KEYS = ARROWS + ["home", "end", "shift+end", "backspace", "delete", "enter", "escape",
                      "tab", "shift+tab", "f4", "alt+down", "alt+up", "alt+z", "1", "q"]


@dataclass(frozen=True)
class Case:
    start: Start
    target: Target
    keys: tuple

    @property
    def name(self):
        keys = "_".join(key.replace("+", "_") for key in self.keys)
        return "_".join(["host", self.start.name, self.target.name, keys])

    def script(self):
        lines = [
            "# The host window; " + self.start.what + "; the keys to the " +
            self.target.name.replace("_", " ") + "; keys: " + ", then ".join(self.keys) + ".",
            *self.start.lines,
            *self.target.reach,
            "print menu",
            "print selection",
            "print calls",
            *("key " + key for key in self.keys),
            "print controls",
            "print menu",
            "print toolbar",
            "print zoom",
            "print selection",
            "print scroll",
            "print status",
            "print calls",
        ]
        return "\n".join(lines) + "\n"


def single(start, target, keys):
    return [Case(start, target, (key,)) for key in keys]


def target_keys(target, keys):
    return keys + list(target.mnemonics) + list(target.letters)


def top_cases():
    cases = single(TOP, GRID, GRID_KEYS + MENU_ENTRY)
    cases += single(TOP, BAR, target_keys(BAR, BAR_KEYS))
    for target in (MACRO, ADD_INS, WINDOW, SYSTEM):
        cases += single(TOP, target, target_keys(target, MENU_KEYS))
    # The Macro menu before the add-in has registered its command: one
    # greyed item.
    cases += single(NO_ADDIN, MACRO, target_keys(MACRO, ["down", "enter", "escape"]))
    # Two keys: along the bar and into a menu, and through a menu to an item.
    cases += [
        Case(TOP, BAR, ("right", "down")),
        Case(TOP, BAR, ("left", "enter")),
        Case(TOP, MACRO, ("right", "right")),
        Case(TOP, MACRO, ("escape", "escape")),
        Case(TOP, WINDOW, ("down", "enter")),
        Case(TOP, WINDOW, ("up", "enter")),
    ]
    return cases


def state_cases():
    cases = []
    for start in (OTHER_DIALOG, DIALOG_CLOSED):
        cases += single(start, GRID, GRID_KEYS + MENU_ENTRY)
        cases += single(start, WINDOW, target_keys(WINDOW, ["down", "enter", "escape", "2"]))
    # Enter in the system menu chooses its first item, which is each
    # platform's own.
    cases += single(SECOND, SYSTEM, target_keys(SYSTEM, ["down", "escape"]))
    cases += single(IN_USE, ZOOM_DIALOG, ARROWS + ["pagedown", "ctrl+end"] + MENU_ENTRY)
    return cases


def zoom_box_cases():
    cases = []
    for target in (ZOOM_BOX, ZOOM_TYPED, ZOOM_LIST):
        cases += single(TOP, target, ZOOM_KEYS)
    cases += single(OTHER_DIALOG, ZOOM_BOX, ZOOM_KEYS)
    # Two keys: a typed zoom taken, and a list entry chosen.
    cases += [
        Case(TOP, ZOOM_TYPED, ("5", "enter")),
        Case(TOP, ZOOM_LIST, ("down", "enter")),
        Case(TOP, ZOOM_LIST, ("end", "enter")),
    ]
    return cases


# Close in the first instance's system menu: greyed on the stand-ins, whose
# first instance stays while sheethost serves the page; under Wine it ends
# sheethost.exe (docs/platform-differences.md, "Close (Alt+F4) on the first
# instance's window").
FIRST_INSTANCE_STAYS = {("top", "system", ("c",))}


def all_cases():
    return [case for case in top_cases() + state_cases() + zoom_box_cases()
            if (case.start.name, case.target.name, case.keys) not in FIRST_INSTANCE_STAYS]


if __name__ == "__main__":
    cases = [(case.name, case.script(), None) for case in all_cases()]
    sys.exit(table_scripts.main(__doc__.splitlines()[0], cases))
