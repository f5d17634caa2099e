#!/usr/bin/env python3
"""walks.py SHEETHOST SEEDS OUT_DIR [COMPARE ARGUMENT...]: seeded random
walks over the add-in's dialogs, as scripts that both platforms must print
alike.

SEEDS is a seed or a range of them ("7", "0-299"). Each seed makes one
walk of 10 to 30 steps over the zoom dialog, the customize dialog, the
in-use message box that a second instance meets while the first one's
dialog is open, and the second instance's own window: clicks on every
control shown, drags of the slider, clicks and double-clicks on list
entries, the dialog keyboard's keys, typed zooms valid and refused,
mnemonics with and without Alt, and the box's own keys and system menu.
A walk starts from a settings file with the lists empty, partly full or
as full as both platforms show a list whole (four entries).

The walk stays valid on both platforms: after each step the generator
asks SHEETHOST (the stand-ins' host program, which runs a script in
milliseconds) which window is on top and which controls it shows, so the
next step is one that window takes. Where the stand-ins are wrong, Wine
parts from them at that step, and the comparison shows it.

Walks of one starting state go into one script, WALKS_PER_SCRIPT of them,
each ending with every dialog closed and the second instance closed, so
that one start of sheethost.exe under Wine serves several walks. Each walk
prints the controls every few steps, and the controls, status bar, zoom,
host calls and settings file at its end.

With a command after OUT_DIR, that command is run with the scripts
appended (compare_platforms.sh and its arguments), and its exit code is
this program's; the scripts that differ name their walks' seeds in their
names and first lines.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

import table_scripts

SECTION = "KORVI5ExcelVistel"
WALKS_PER_SCRIPT = 5
COMMAND = "run KORVIVistelXLL"


def settings_file(line):
    return "[" + SECTION + "]\r\n" + SECTION + "=" + line + "\r\n"


# Starting states. A list holds at most four entries, which both platforms
# show whole (docs/platform-differences.md: how many entries a list shows).
STARTS = [
    ("empty", None),
    ("partly", settings_file("10,400,2,125,75,0,0,0,50,200,0,0,0")),
    ("four", settings_file("20,300,4,125,75,150,100,0,25,100,150,200,0")),
]

# Typed into a field after its text is selected: zooms the add-in takes,
# and texts it refuses (the empty one is the field emptied with Backspace).
ZOOMS = ["50", "150%", "75", "200", "10", "400", "125"]
# Each fits the narrowest field on both platforms, whose widths in
# characters are each platform's own (docs/platform-differences.md).
REFUSED = ["0", "9999", "abc", "", "5", "401", "1.5"]
# The customize dialog's fields: a count of previous settings of at most
# four (a fifth entry would be shown by one platform only), fixed settings,
# and the texts it refuses.
COUNTS = ["0", "1", "3", "4"]
FIXED = ["50", "75", "300", "0"]

KEYS = ["tab", "shift+tab", "left", "right", "up", "down", "home", "end", "pageup",
        "pagedown", "enter", "escape", "space", "backspace", "delete"]
# The labels' mnemonics. A push button's own (Fit Selection's, Fit Used
# Area's, Customize's) moves the focus onto the button under Wine before
# it presses it, where the stand-ins leave the focus where it was
# (docs/platform-differences.md); the walks keep to the labels'.
# Each letter with the control its label gives the focus to: Alt and the
# letter of the focused control's own label are Wine's departure
# (docs/platform-differences.md), which the walks keep clear of.
ZOOM_MNEMONICS = {"z": "IDC_ZOOM_EDIT", "v": "IDC_PREVIOUS_LIST", "x": "IDC_FIXED_LIST"}
CUSTOMIZE_MNEMONICS = {"n": "IDC_MIN_EDIT", "x": "IDC_MAX_EDIT", "v": "IDC_PREVCOUNT_EDIT",
                       "1": "IDC_FIXED1_EDIT", "2": "IDC_FIXED2_EDIT", "3": "IDC_FIXED3_EDIT",
                       "4": "IDC_FIXED4_EDIT"}
# The box's own keys beside the dialog keyboard's: its system menu (Alt+Space;
# Escape closes the menu, again leaves menu mode; C chooses Close; Alt+F4
# leaves the menu and closes the box) and Alt+F4. Each sequence leaves menu
# mode by its end: Alt and a letter that no item has, with the menus open,
# leave menu mode under Wine and not on the stand-ins
# (docs/platform-differences.md).
BOX_SEQUENCES = [
    ["alt+f4"], ["alt+o"], ["o"],
    ["alt+space", "escape", "escape"],
    ["alt+space", "c"],
    ["alt+space", "alt+f4"],
    ["alt+space", "escape", "alt+f4"],
]
# Slider values that a pixel stands for on both platforms over 10% to 400%.
EXACT_DRAGS = [10, 58, 130, 400]

HELP = "IDC_HELP"


@dataclass
class Control:
    id: str
    kind: str
    text: str
    enabled: bool
    focused: bool
    default: bool
    rest: str


@dataclass
class Screen:
    """The current instance's top window as the stand-ins print it."""
    caption: str = ""
    kind: str = ""
    controls: list = field(default_factory=list)

    @property
    def dialog(self):
        if self.kind == "messagebox":
            return "box"
        if self.kind == "host":
            return "host"
        return "customize" if self.caption.startswith("Customize") else "zoom"

    def named(self, kind=None):
        return [c for c in self.controls if c.id != "-1" and (kind is None or c.kind == kind)]

    def control(self, name):
        for c in self.controls:
            if c.id == name:
                return c
        return None

    def focus(self):
        for c in self.controls:
            if c.focused:
                return c
        return None

    def help_near(self):
        """Whether Enter or Space might press Help: it has the focus or the
        default look."""
        help_button = self.control(HELP)
        return help_button is not None and (help_button.focused or help_button.default)


CONTROL_LINE = re.compile(r'^(\S+) (\S+) "((?:[^"\\]|\\.)*)" enabled=(yes|no) focused=(yes|no)(.*)$')
WINDOW_LINE = re.compile(r'^window "((?:[^"\\]|\\.)*)" (\S+)$')


def parse_screen(text):
    screens = []
    for line in text.splitlines():
        window = WINDOW_LINE.match(line)
        if window:
            screens.append(Screen(window.group(1), window.group(2), []))
            continue
        control = CONTROL_LINE.match(line)
        if control and screens:
            rest = control.group(6)
            screens[-1].controls.append(
                Control(control.group(1), control.group(2), control.group(3),
                        control.group(4) == "yes", control.group(5) == "yes",
                        "default=yes" in rest, rest))
    return screens[-1] if screens else None


class StandIns:
    """Runs a script's input lines on the stand-ins' sheethost and answers
    the top window they leave, or None when a line was refused."""

    def __init__(self, sheethost, settings):
        self.sheethost = sheethost
        self.settings = settings
        self.folder = tempfile.mkdtemp(prefix="walks.")

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def screen_after(self, lines):
        windows = os.path.join(self.folder, "windows")
        shutil.rmtree(windows, ignore_errors=True)
        os.makedirs(windows)
        if self.settings is not None:
            with open(os.path.join(windows, "KORVI5.INI"), "wb") as file:
                file.write(self.settings.encode("cp1252"))
        script = os.path.join(self.folder, "walk.script")
        with open(script, "w", encoding="utf-8") as file:
            file.write("\n".join(lines + ["print controls"]) + "\n")
        run = subprocess.run([self.sheethost, "--script", script, "--windows-dir", windows],
                             capture_output=True, text=True)
        refused = re.search(r"^script:(\d+):", run.stderr, re.MULTILINE)
        if refused:
            return None
        return parse_screen(run.stdout)


class Walk:
    """One walk's choices, from its seed, over what the stand-ins show."""

    def __init__(self, rng, stand_ins, lines):
        self.rng = rng
        self.stand_ins = stand_ins
        self.lines = lines  # the script so far: every walk before this one too
        self.prints = []  # where a print goes: the index into lines it follows
        self.current = 1
        self.second_alive = False
        self.second_open = False
        self.tops = {1: "host", 2: "host"}  # each instance's top, as last seen
        self.under_box = []  # the other instance's dialogs the box opened over

    def screen(self):
        return self.stand_ins.screen_after(self.input_lines())

    def input_lines(self):
        return [line for line in self.lines if not line.startswith("print ")]

    def try_step(self, step):
        """Appends the step's lines when the stand-ins take them all;
        answers the screen after them, or None (and drops them)."""
        kept = len(self.lines)
        self.lines.extend(step)
        screen = self.screen()
        if screen is None:
            del self.lines[kept:]
        return screen

    # What each window takes.

    def host_steps(self, screen):
        rng = self.rng
        if self.current == 2 and not self.second_open:
            return [["open"]]
        if self.current == 2 and rng.random() < 0.15:
            return [["key alt+f4"]]
        # The first instance meets the in-use box only while its own
        # dialog is the one open: with the second instance's dialog open,
        # sheethost.exe shows the first one's box late, and the stand-ins
        # log the second one's calls in the first one's host
        # (docs/platform-differences.md).
        reversed_box = self.current == 1 and self.tops[2] in ("zoom", "customize")
        if reversed_box or rng.random() < 0.2:
            return [["instance " + str(self.other())]]
        return [[COMMAND]]

    def field_text(self, control):
        rng = self.rng
        if control.id == "IDC_ZOOM_EDIT":
            text = rng.choice(ZOOMS if rng.random() < 0.6 else REFUSED)
        elif control.id == "IDC_PREVCOUNT_EDIT":
            text = rng.choice(COUNTS + REFUSED)
        elif control.id == "IDC_FIXED5_EDIT":
            text = rng.choice(["0"] + REFUSED)
        elif control.id in ("IDC_MIN_EDIT", "IDC_MAX_EDIT"):
            text = rng.choice(["10", "20", "300", "400"] + REFUSED)
        else:
            text = rng.choice(FIXED + REFUSED)
        select = ["key home", "key shift+end"]
        return select + (["type " + text] if text else ["key backspace"])

    def other(self):
        return 3 - self.current

    def under_the_box(self, screen):
        """Whether the dialog shown opened before the other instance's
        box: the stand-ins run every task's loop on one stack, so that
        such a dialog, once ended, returns only when the box does
        (docs/platform-differences.md); no step here may end it."""
        return self.tops[self.other()] == "box" and screen.dialog in self.under_box

    def may_print(self, step, screen):
        """Whether the controls may be printed after the step: not while
        the dialog shown waits under the other instance's box, where Wine
        reads no focus in it (docs/platform-differences.md), nor right
        after an instance's window was activated."""
        return not step[0].startswith("instance ") and not self.under_the_box(screen)

    def dialog_steps(self, screen):
        """A few candidate steps for the zoom or customize dialog, most
        likely first."""
        rng = self.rng
        if self.under_the_box(screen):
            return self.steps_that_end_nothing(screen)
        steps = []
        named = [c for c in screen.named() if c.id != HELP]
        focus = screen.focus()
        help_near = screen.help_near()
        # A character typed into a field that holds three already may lie
        # beyond the field's width on one platform only.
        full_field = focus is not None and focus.kind == "edit" and len(focus.text) >= 3
        kind = rng.random()
        if kind < 0.25:
            target = rng.choice(named)
            steps.append(["click " + target.id])
        elif kind < 0.55:
            keys = [k for k in KEYS if not (help_near and k in ("enter", "space"))]
            if full_field:
                keys = [k for k in keys if k != "space"]
            steps.append(["key " + rng.choice(keys)])
        elif kind < 0.7:
            fields = screen.named("edit")
            target = rng.choice(fields)
            if focus is not None and focus.kind == "edit" and rng.random() < 0.5:
                target = focus
            lines = [] if target.focused else ["click " + target.id]
            steps.append(lines + self.field_text(target))
        elif kind < 0.8:
            labels = ZOOM_MNEMONICS if screen.dialog == "zoom" else CUSTOMIZE_MNEMONICS
            letters = [letter for letter, target in labels.items()
                       if focus is None or focus.id != target]
            alt = full_field or rng.random() < 0.6
            steps.append(["key " + ("alt+" if alt else "") + rng.choice(letters)])
        elif kind < 0.9 and screen.dialog == "zoom":
            steps.extend(self.zoom_pointer_steps(screen))
        elif kind < 0.95 and not self.focus_in_field(screen):
            steps.append(["instance " + str(self.other())])
        else:
            steps.append(["key " + rng.choice(["alt+f4", "alt+space"])])
        steps.append(["key tab"])
        return steps

    def steps_that_end_nothing(self, screen):
        """Steps that neither end the dialog nor give a field the focus,
        which it would lose again as the walk goes back to the box."""
        steps = []
        if screen.dialog == "zoom" and self.rng.random() < 0.7:
            steps = [step for step in self.zoom_pointer_steps(screen)
                     if not step[0].startswith("double-click")]
        return steps + [["instance " + str(self.other())]]

    @staticmethod
    def focus_in_field(screen):
        """Whether a field has the focus: it would lose it as the walk goes
        to the other instance, and the stand-ins would run the dialog's
        check of the field under that instance (docs/platform-differences.md)."""
        focus = screen.focus()
        return focus is not None and focus.kind == "edit"

    def zoom_pointer_steps(self, screen):
        rng = self.rng
        steps = []
        slider = screen.control("IDC_SLIDER")
        lists = [c for c in screen.named("listbox") if c.enabled and "entries=[]" not in c.rest]
        if lists and rng.random() < 0.6:
            chosen = rng.choice(lists)
            count = chosen.rest.count('"') // 2
            top = int(re.search(r"top=(\d+)", chosen.rest).group(1))
            shown = [i for i in range(top, min(count, top + 4))]
            if shown:
                verb = "double-click-entry" if rng.random() < 0.4 else "click-entry"
                steps.append([verb + " " + chosen.id + " " + str(rng.choice(shown))])
        if slider is not None:
            low, high = (int(v) for v in re.search(r"range=(\d+)\.\.(\d+)", slider.rest).groups())
            values = [low, high] + (EXACT_DRAGS if (low, high) == (10, 400) else [])
            steps.append(["drag IDC_SLIDER " + str(rng.choice(values))])
        return steps

    def box_steps(self, screen):
        rng = self.rng
        if rng.random() < 0.2:
            return [["instance " + str(self.other())]]
        if rng.random() < 0.45:
            return [["key " + key for key in rng.choice(BOX_SEQUENCES)]]
        if rng.random() < 0.3:
            return [["click IDOK"]]
        return [["key " + rng.choice(KEYS)]]

    def candidates(self, screen):
        if screen.dialog == "host":
            return self.host_steps(screen)
        if screen.dialog == "box":
            return self.box_steps(screen)
        return self.dialog_steps(screen)

    def follow(self, step, before, after):
        """Keeps the instances' bookkeeping after a step the stand-ins took
        from the screen before it to the one after."""
        for line in step:
            if line.startswith("instance "):
                self.current = int(line.split()[1])
                self.second_alive = True
            elif line == "open" and self.current == 2:
                self.second_open = True
        if step == ["key alt+f4"] and self.current == 2 and before.dialog == "host":
            self.current = 1
            self.second_alive = False
            self.second_open = False
            self.tops[2] = "host"
        if after.dialog == "box" and self.tops[self.current] != "box" and \
                not step[0].startswith("instance "):
            opened = self.tops[self.other()]
            self.under_box = {"zoom": ["zoom"], "customize": ["zoom", "customize"]}.get(opened, [])
        self.tops[self.current] = after.dialog

    def run(self, steps):
        screen = self.screen()
        taken = 0
        while taken < steps:
            for step in self.candidates(screen):
                after = self.try_step(step)
                if after is not None:
                    self.follow(step, screen, after)
                    screen = after
                    taken += 1
                    if taken % 6 == 0 and self.may_print(step, screen):
                        self.lines.append("print controls")
                    break
            else:
                break
        if not self.may_print(["key tab"], screen):
            step = ["instance " + str(self.other())]
            after = self.try_step(step)
            if after is None:
                raise RuntimeError("the stand-ins refused " + repr(step))
            self.follow(step, screen, after)
            screen = after
        self.lines.extend(["print controls", "print status", "print zoom", "print calls",
                           "print settings"])
        self.close_all(screen)

    def close_all(self, screen):
        """Closes every dialog and the second instance, so that the next
        walk starts at the first instance's window: a box first, then the
        dialogs it opened over."""
        for _ in range(12):
            if self.tops[self.other()] == "box" and screen.dialog != "box":
                step = ["instance " + str(self.other())]
            elif screen.dialog != "host":
                step = ["key escape"]
            elif self.current == 2:
                step = ["key alt+f4"]
            elif self.second_alive:
                step = ["instance 2"]
            else:
                return
            after = self.try_step(step)
            if after is None:
                raise RuntimeError("the stand-ins refused " + repr(step) + " while closing")
            self.follow(step, screen, after)
            screen = after
        raise RuntimeError("the walk's windows did not close")


def seeds_of(text):
    if "-" in text:
        first, last = (int(part) for part in text.split("-", 1))
        return list(range(first, last + 1))
    return [int(text)]


def scripts_for(sheethost, seeds):
    """The cases, (name, script text, settings text or None), of the
    seeds: walks of one starting state together, WALKS_PER_SCRIPT a
    script."""
    by_start = {}
    for seed in seeds:
        by_start.setdefault(seed % len(STARTS), []).append(seed)
    cases = []
    for start, group in sorted(by_start.items()):
        name, settings = STARTS[start]
        for at in range(0, len(group), WALKS_PER_SCRIPT):
            batch = group[at:at + WALKS_PER_SCRIPT]
            stand_ins = StandIns(sheethost, settings)
            lines = ["# Walks of seeds " + ", ".join(map(str, batch)) + ", from the lists " +
                     name + "."]
            for seed in batch:
                rng = random.Random(seed)
                lines.append("# seed " + str(seed))
                if "open" not in lines:
                    lines.append("open")
                walk = Walk(rng, stand_ins, lines)
                walk.run(rng.randint(10, 30))
            stand_ins.close()
            title = "walks_" + name + "_" + str(batch[0]) + "_" + str(batch[-1])
            cases.append((title, "\n".join(lines) + "\n", settings))
            print("walks: wrote " + title + " (" + str(len(lines)) + " lines)", flush=True)
    return cases


def compare(command, scripts, cases):
    """Runs the comparison, its lines passed on as they come, and lists
    the seeds of the scripts that differ at the end."""
    seeds = {path: case[1].splitlines()[0] for path, case in zip(scripts, cases)}
    differing = []
    with subprocess.Popen(command + scripts, stdout=subprocess.PIPE, text=True) as run:
        for line in run.stdout:
            print(line, end="", flush=True)
            if line.startswith("DIFFERENT: "):
                path = line[len("DIFFERENT: "):].split(" (")[0]
                differing.append(path + ": " + seeds.get(path, "?"))
    for line in differing:
        print("walks that differ: " + line)
    return run.returncode


def main():
    if len(sys.argv) < 4:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    sheethost, seeds, out = sys.argv[1], seeds_of(sys.argv[2]), sys.argv[3]
    cases = scripts_for(sheethost, seeds)
    scripts = table_scripts.write(out, cases)
    if len(sys.argv) == 4:
        return 0
    return compare(sys.argv[4:], scripts, cases)


if __name__ == "__main__":
    sys.exit(main())
