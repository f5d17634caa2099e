#!/usr/bin/env python3
"""keyboard_table.py OUT_DIR [COMPARE ARGUMENT...]: every key the dialog
keyboard knows, on each kind of control of the add-in's three dialogs, in
the states where the key's effect may differ, as one script a case.

A case is a dialog (the zoom dialog, the customize dialog opened from it,
or the in-use message box that a second instance meets), a starting state
(the lists empty, or full from a settings file that the comparison puts in
the Windows directory as OUT_DIR/NAME.ini; the window's zoom; where the
field's caret and selection are), the control that has the focus, reached
as a person reaches it (Tab and Shift+Tab from the dialog's start, or a
click), and one key or two. Its script prints the dialog before the keys,
then the controls (the focus, the default look, the field's text and
selection, the lists' selection), the status bar, the host calls and the
settings file after them. A dialog still open at the end is cancelled by
the script's end, whose message names it.

With a command after OUT_DIR, that command is run with the generated
scripts appended (compare_platforms.sh and its arguments), and its exit
code is this program's.
"""

import sys
from dataclasses import dataclass

import table_scripts

SECTION = "KORVI5ExcelVistel"

# Keys by the names of the script's key verb. The letter typed without Alt
# comes per dialog; "q" is no mnemonic anywhere, "1" begins list entries.
NAVIGATION = ["tab", "shift+tab", "left", "right", "up", "down"]
MOVES = ["left", "right", "up", "down", "home", "end", "pageup", "pagedown"]
EDITING = ["left", "right", "home", "end", "backspace", "delete", "q", "1"]
ALL = NAVIGATION + ["home", "end", "pageup", "pagedown", "enter", "escape", "space",
                    "backspace", "delete", "q", "1"]


def without(keys, *left_out):
    return [key for key in keys if key not in left_out]


@dataclass(frozen=True)
class Dialog:
    name: str
    opening: tuple  # the lines after "open" that bring the dialog up
    mnemonics: tuple  # the letters of its "&" labels, Help's left out
    letter: str  # typed without Alt: a mnemonic's letter; in the box, OK's initial


ZOOM = Dialog("zoom", ("run KORVIVistelXLL",), ("z", "v", "x", "f", "u", "c"), "z")
CUSTOMIZE = Dialog("customize", ("run KORVIVistelXLL", "click IDC_CUSTOMIZE"),
                   ("n", "x", "v", "1", "2", "3", "4", "5"), "n")
IN_USE = Dialog("in_use", ("instance 2", "open", "instance 1", "run KORVIVistelXLL",
                           "instance 2", "run KORVIVistelXLL"), (), "o")


@dataclass(frozen=True)
class State:
    name: str
    what: str
    settings: str  # the settings file to start with, "" for none
    zoom: int  # the window's zoom when the command runs


def settings_file(line):
    return "[" + SECTION + "]\r\n" + SECTION + "=" + line + "\r\n"


EMPTY = State("empty", "no settings file", "", 100)
# Full lists: a range of 20% to 300%, five previous settings and five fixed
# ones.
FULL = State("full", "five entries a list",
             settings_file("20,300,5,125,75,150,50,100,25,100,150,200,300"), 100)
# Four entries a list, for the keys on a list: a list shows four entries
# whole under Wine's font and five on the stand-ins, so that where a page
# ends and how far the list scrolls to show its fifth entry are each
# platform's. Entries share first digits, so that a typed digit has a next
# entry to find after the selected one.
FOUR = State("four", "four entries a list",
             settings_file("20,300,4,125,75,150,100,0,25,100,150,200,0"), 100)


@dataclass(frozen=True)
class Focus:
    name: str
    reach: tuple  # the input from the dialog's start that gives it the focus


def tabs(count, key="tab"):
    return tuple("key " + key for _ in range(count))


# Where the focus is taken to, per dialog and lists' state. The zoom
# dialog's tab stops: OK, the slider, the field, the two lists (skipped
# while they are empty and disabled), Cancel, Fit Selection, Fit Used Area,
# Customize and Help. Customize's: OK, Cancel, Help, then its fields.
#
# A field holds the add-in's text ("100%", "20%"), which Wine's font may
# show wider than the field; where a key edits inside the text, the field
# holds a short text typed first ("75"), which both platforms show whole,
# since how many characters a field without ES_AUTOHSCROLL takes is each
# platform's.
def zoom_focus(state):
    lists = 2 if state.settings else 0
    short = tabs(2) + ("type 75",)
    return {
        "ok": Focus("ok", ()),
        "slider": Focus("slider", tabs(1)),
        "field": Focus("field", tabs(2)),
        "field_short_end": Focus("field_short_end", short),
        "field_short_home": Focus("field_short_home", short + ("key home",)),
        "field_clicked": Focus("field_clicked", ("click IDC_ZOOM_EDIT",)),
        "previous": Focus("previous", tabs(3)),
        "previous_chosen": Focus("previous_chosen", ("click-entry IDC_PREVIOUS_LIST 2",)),
        "fixed": Focus("fixed", tabs(4)),
        "cancel": Focus("cancel", tabs(3 + lists)),
        "fit_selection": Focus("fit_selection", tabs(4 + lists)),
        "customize": Focus("customize", tabs(2, "shift+tab")),
        "help": Focus("help", tabs(1, "shift+tab")),
    }


CUSTOMIZE_FOCUS = {
    "ok": Focus("ok", ()),
    "cancel": Focus("cancel", tabs(1)),
    "help": Focus("help", tabs(2)),
    "minimum": Focus("minimum", tabs(3)),
    "minimum_short_end": Focus("minimum_short_end", tabs(3) + ("type 50",)),
    "previous_count": Focus("previous_count", tabs(5)),
    "fixed5": Focus("fixed5", tabs(1, "shift+tab")),
}

IN_USE_FOCUS = {"ok": Focus("ok", ())}

# Help is never pressed: under Wine it starts the help program, which the
# script cannot drive. On Help, Enter and Space press it.
HELP_KEYS = without(ALL, "enter", "space")


@dataclass(frozen=True)
class Case:
    dialog: Dialog
    state: State
    focus: Focus
    keys: tuple

    @property
    def name(self):
        keys = "_".join(key.replace("+", "_") for key in self.keys)
        return "_".join([self.dialog.name, self.state.name, self.focus.name, keys])

    def script(self):
        lines = [
            "# Dialog " + self.dialog.name + "; " + self.state.what + ", zoom " +
            str(self.state.zoom) + "; the focus on " + self.focus.name + "; keys: " +
            ", then ".join(self.keys) + ".",
            "open",
            "zoom " + str(self.state.zoom),
            *self.dialog.opening,
            *self.focus.reach,
            "print controls",
            "print calls",
            *("key " + key for key in self.keys),
            "print controls",
            "print status",
            "print calls",
            "print settings",
        ]
        return "\n".join(lines) + "\n"


def cases_of(dialog, state, focus, key_lists):
    return [Case(dialog, state, focus, tuple(keys)) for keys in key_lists]


def single(keys):
    return [[key] for key in keys]


def with_alt(letters):
    return [["alt+" + letter] for letter in letters + ("q",)]


def zoom_cases():
    cases = []
    letter = ZOOM.letter
    for state in (EMPTY, FULL):
        focus = zoom_focus(state)
        # Push buttons: OK has the default look; Cancel stands in the group
        # that holds the fixed list, Fit Selection and the later buttons.
        cases += cases_of(ZOOM, state, focus["ok"], single(ALL + [letter]))
        cases += cases_of(ZOOM, state, focus["cancel"], single(ALL + [letter]))
        cases += cases_of(ZOOM, state, focus["ok"], with_alt(ZOOM.mnemonics))
    focus = zoom_focus(EMPTY)
    cases += cases_of(ZOOM, EMPTY, focus["field"], single(NAVIGATION + ["enter"]))
    cases += cases_of(ZOOM, EMPTY, focus["slider"], single(NAVIGATION + ["enter"]))
    focus = zoom_focus(FULL)
    cases += cases_of(ZOOM, FULL, focus["fit_selection"], single(NAVIGATION + ["enter"]))
    cases += cases_of(ZOOM, FULL, focus["customize"],
                      single(NAVIGATION + ["enter", "space", "escape"]))
    cases += cases_of(ZOOM, FULL, focus["help"], single(HELP_KEYS + [letter]))
    cases += cases_of(ZOOM, FULL, focus["slider"], single(ALL + [letter]))
    cases += cases_of(ZOOM, FULL, focus["field"], single(ALL + [letter]))
    cases += cases_of(ZOOM, FULL, focus["field_short_end"], single(EDITING))
    cases += cases_of(ZOOM, FULL, focus["field_short_home"], single(EDITING))
    cases += cases_of(ZOOM, FULL, focus["field_clicked"], single(["tab", "enter"]))
    for name in ("slider", "field", "cancel"):
        cases += cases_of(ZOOM, FULL, focus[name], with_alt(ZOOM.mnemonics))
    focus = zoom_focus(FOUR)
    cases += cases_of(ZOOM, FOUR, focus["previous"], single(ALL + [letter]))
    cases += cases_of(ZOOM, FOUR, focus["previous_chosen"], single(MOVES + ["space", "1", "7"]))
    cases += cases_of(ZOOM, FOUR, focus["fixed"], single(ALL + [letter]))
    cases += cases_of(ZOOM, FOUR, focus["previous"], with_alt(ZOOM.mnemonics))
    # The slider's keys at its range's bounds.
    for zoom in (10, 400):
        state = State("zoom" + str(zoom), "no settings file", "", zoom)
        cases += cases_of(ZOOM, state, zoom_focus(state)["slider"], single(MOVES))
    return cases


# Wine's dialog manager gives a static label the focus on the way to the
# control after it, so that a field whose own label's mnemonic is pressed
# loses the focus and takes it again, and the customize dialog checks it
# anew. The platform's static controls take no focus: its mnemonic moves
# the focus straight to the next control.
WINE_DEPARTS = {("minimum", "alt+n")}


def customize_cases():
    cases = []
    focus = CUSTOMIZE_FOCUS
    letter = CUSTOMIZE.letter
    for state in (EMPTY, FULL):
        cases += cases_of(CUSTOMIZE, state, focus["ok"], single(ALL + [letter]))
        cases += cases_of(CUSTOMIZE, state, focus["ok"], with_alt(CUSTOMIZE.mnemonics))
    cases += cases_of(CUSTOMIZE, EMPTY, focus["minimum"], single(NAVIGATION + ["enter"]))
    cases += cases_of(CUSTOMIZE, FULL, focus["cancel"], single(ALL + [letter]))
    cases += cases_of(CUSTOMIZE, FULL, focus["help"], single(HELP_KEYS + [letter]))
    cases += cases_of(CUSTOMIZE, FULL, focus["minimum"], single(ALL + [letter]))
    cases += cases_of(CUSTOMIZE, FULL, focus["minimum_short_end"], single(EDITING))
    cases += cases_of(CUSTOMIZE, FULL, focus["previous_count"], single(NAVIGATION + ["enter"]))
    cases += cases_of(CUSTOMIZE, FULL, focus["fixed5"], single(ALL + [letter]))
    cases += cases_of(CUSTOMIZE, FULL, focus["minimum"], with_alt(CUSTOMIZE.mnemonics))
    return [case for case in cases if (case.focus.name, case.keys[0]) not in WINE_DEPARTS]


# The box's own keys beside the dialog keyboard's: Alt+F4, and its system
# menu, which Alt+Space opens, Escape closes (a second Escape leaves menu
# mode, a third reaches the box) and whose Close (C) answers as Escape does,
# as Alt+F4 from inside it does.
# Its Move (M) is Wine's alone (docs/platform-differences.md).
BOX_KEYS = [["alt+f4"], ["alt+space", "escape"], ["alt+space", "escape", "escape"],
            ["alt+space", "escape", "escape", "escape"], ["alt+space", "c"],
            ["alt+space", "alt+f4"], ["alt+space", "escape", "alt+f4"]]


def in_use_cases():
    letter = IN_USE.letter
    return cases_of(IN_USE, FULL, IN_USE_FOCUS["ok"],
                    single(ALL + [letter]) + [["alt+" + letter]] + BOX_KEYS)


# Two keys: a move of the focus and the default look, then the key that
# presses whatever has them; a change, then its confirmation. None of the
# moves may reach Help before Enter or Space.
def two_key_cases():
    zoom = zoom_focus(FULL)
    zoom_empty = zoom_focus(EMPTY)
    lists = zoom_focus(FOUR)
    custom = CUSTOMIZE_FOCUS
    return [
        Case(ZOOM, EMPTY, zoom_empty["ok"], ("tab", "enter")),
        Case(ZOOM, EMPTY, zoom_empty["ok"], ("down", "enter")),
        Case(ZOOM, EMPTY, zoom_empty["cancel"], ("down", "enter")),
        Case(ZOOM, EMPTY, zoom_empty["cancel"], ("shift+tab", "enter")),
        Case(ZOOM, FULL, zoom["ok"], ("escape", "escape")),
        Case(ZOOM, FULL, zoom["cancel"], ("down", "enter")),
        Case(ZOOM, FULL, zoom["cancel"], ("up", "enter")),
        Case(ZOOM, FULL, zoom["cancel"], ("tab", "space")),
        Case(ZOOM, FULL, zoom["slider"], ("right", "enter")),
        Case(ZOOM, FULL, zoom["slider"], ("end", "enter")),
        Case(ZOOM, FULL, zoom["field"], ("q", "enter")),
        Case(ZOOM, FULL, zoom["field"], ("1", "enter")),
        Case(ZOOM, FULL, zoom["field_short_end"], ("backspace", "enter")),
        Case(ZOOM, FOUR, lists["previous"], ("down", "enter")),
        Case(ZOOM, FOUR, lists["previous"], ("1", "enter")),
        Case(ZOOM, FOUR, lists["previous_chosen"], ("1", "enter")),
        Case(ZOOM, FOUR, lists["fixed"], ("end", "enter")),
        Case(ZOOM, FOUR, lists["fixed"], ("alt+z", "enter")),
        Case(CUSTOMIZE, FULL, custom["ok"], ("tab", "enter")),
        Case(CUSTOMIZE, FULL, custom["ok"], ("down", "enter")),
        Case(CUSTOMIZE, FULL, custom["ok"], ("shift+tab", "enter")),
        Case(CUSTOMIZE, FULL, custom["ok"], ("escape", "escape")),
        Case(CUSTOMIZE, FULL, custom["minimum"], ("q", "enter")),
        Case(CUSTOMIZE, FULL, custom["fixed5"], ("5", "enter")),
        Case(CUSTOMIZE, EMPTY, custom["previous_count"], ("9", "enter")),
        Case(IN_USE, FULL, IN_USE_FOCUS["ok"], ("tab", "enter")),
        Case(IN_USE, FULL, IN_USE_FOCUS["ok"], ("space", "space")),
    ]


def all_cases():
    return zoom_cases() + customize_cases() + in_use_cases() + two_key_cases()


if __name__ == "__main__":
    cases = [(case.name, case.script(), case.state.settings or None) for case in all_cases()]
    sys.exit(table_scripts.main(__doc__.splitlines()[0], cases))
