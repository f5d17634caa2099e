#!/usr/bin/env python3
"""rc_tables.py SCRIPT.rc OUTPUT.cpp: the dialog templates and string table
of a resource script as the tables that a module hands the Win16 stand-in's
loader (win16/module_resources.h), so that the resource script stays the one source
of both builds: the resource compiler links the same script into the Win32
DLL.

It reads the part of the resource language the add-in's script uses: DIALOG
with STYLE, CAPTION and FONT; the controls DEFPUSHBUTTON, PUSHBUTTON,
GROUPBOX, LTEXT, RTEXT, EDITTEXT, LISTBOX and CONTROL; and STRINGTABLE.
Each control statement gets the styles the resource compiler gives it
(every control is a visible child; the statement's own default style; then
the styles written, a NOT taking one away), and a dialog with FONT gets
DS_SETFONT. Ids and styles stay the names the script writes, for the
compiler to read from the headers the generated file includes. Anything
else is refused with the line it is on, so that nothing is left out
silently. Texts must be printable ASCII.
"""

import re
import sys

# Every control is a child and visible unless its styles say NOT WS_VISIBLE.
CONTROL_BASE = ["WS_CHILD", "WS_VISIBLE"]

# statement: (window class, default styles, whether it has a text)
CONTROLS = {
    "DEFPUSHBUTTON": ("button", ["BS_DEFPUSHBUTTON", "WS_TABSTOP"], True),
    "PUSHBUTTON": ("button", ["BS_PUSHBUTTON", "WS_TABSTOP"], True),
    "GROUPBOX": ("button", ["BS_GROUPBOX"], True),
    "LTEXT": ("static", ["SS_LEFT", "WS_GROUP"], True),
    "RTEXT": ("static", ["SS_RIGHT", "WS_GROUP"], True),
    "EDITTEXT": ("edit", ["ES_LEFT", "WS_BORDER", "WS_TABSTOP"], False),
    "LISTBOX": ("listbox", ["LBS_NOTIFY", "WS_BORDER"], False),
}

TOKEN = re.compile(
    r'\s*(?:(?P<string>"(?:[^"\n]|"")*")|(?P<number>-?(?:0[xX][0-9a-fA-F]+|\d+)L?)'
    r"|(?P<name>[A-Za-z_][A-Za-z0-9_]*)|(?P<punct>[,|]))"
)


class ScriptError(Exception):
    pass


class Token:
    def __init__(self, kind, text, line):
        self.kind = kind
        self.text = text
        self.line = line


def strip_comments(text):
    """The script with // and /* */ comments blanked, strings left alone and
    line numbers kept."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == '"':
            end = i + 1
            while end < len(text):
                if text[end] == '"':
                    if end + 1 < len(text) and text[end + 1] == '"':
                        end += 2
                        continue
                    break
                end += 1
            out.append(text[i : end + 1])
            i = end + 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = len(text) if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise ScriptError("a comment that never ends")
            out.append("\n" * text.count("\n", i, end))
            i = end + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokenize(text):
    tokens = []
    for number, line in enumerate(strip_comments(text).split("\n"), start=1):
        if line.lstrip().startswith("#"):
            # Preprocessor lines: the generated file includes the headers itself.
            continue
        pos = 0
        while pos < len(line):
            if not line[pos:].strip():
                break
            match = TOKEN.match(line, pos)
            if not match:
                raise ScriptError(f"line {number}: cannot read {line[pos:].strip()!r}")
            kind = match.lastgroup
            tokens.append(Token(kind, match.group(kind), number))
            pos = match.end()
    return tokens


def text_value(token):
    """A string token's text: printable ASCII, "" standing for one quote."""
    value = token.text[1:-1].replace('""', '"')
    for c in value:
        if not (" " <= c <= "~"):
            raise ScriptError(f"line {token.line}: only printable ASCII in texts, not {c!r}")
        if c == "\\":
            raise ScriptError(f"line {token.line}: escapes in texts are not read")
    return value


def cpp_string(value):
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Parser:
    def __init__(self, tokens):
        self.tokens = tokens
        self.pos = 0

    def line(self):
        if self.pos < len(self.tokens):
            return self.tokens[self.pos].line
        return self.tokens[-1].line if self.tokens else 1

    def fail(self, what):
        raise ScriptError(f"line {self.line()}: {what}")

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else None

    def take(self, kind=None, text=None):
        token = self.peek()
        if token is None:
            self.fail("the script ends too early")
        if (kind and token.kind != kind) or (text and token.text != text):
            self.fail(f"expected {text or kind}, found {token.text!r}")
        self.pos += 1
        return token

    def comma(self):
        self.take("punct", ",")

    def at(self, text):
        token = self.peek()
        return token is not None and token.text == text

    def operand(self):
        """A number or a name, as C++ text."""
        token = self.peek()
        if token is None or token.kind not in ("number", "name"):
            self.fail(f"expected a number or a name, found {token.text if token else 'the end'!r}")
        self.pos += 1
        return token.text

    def number(self):
        token = self.take("number")
        return int(token.text.rstrip("L"), 0)

    def style(self, base):
        """A style expression over base: terms joined by |, NOT taking a term away."""
        expression = " | ".join(base) if base else "0"
        while True:
            if self.at("NOT"):
                self.take()
                expression = f"({expression}) & ~{self.operand()}"
            else:
                expression = f"{expression} | {self.operand()}"
            if not self.at("|"):
                return expression
            self.take()

    def control(self):
        keyword = self.take("name").text
        if keyword == "CONTROL":
            text = text_value(self.take("string"))
            self.comma()
            control_id = self.operand()
            self.comma()
            window_class = text_value(self.take("string"))
            self.comma()
            style = self.style(CONTROL_BASE)
            self.comma()
            rect = self.rectangle()
            return (window_class, control_id, style, rect, text)
        if keyword not in CONTROLS:
            self.fail(f"{keyword} is no control statement this tool reads")
        window_class, defaults, has_text = CONTROLS[keyword]
        text = ""
        if has_text:
            text = text_value(self.take("string"))
            self.comma()
        control_id = self.operand()
        self.comma()
        rect = self.rectangle()
        style = " | ".join(CONTROL_BASE + defaults)
        if self.at(","):
            self.take()
            style = self.style(CONTROL_BASE + defaults)
        return (window_class, control_id, style, rect, text)

    def rectangle(self):
        values = [self.number()]
        for _ in range(3):
            self.comma()
            values.append(self.number())
        return values

    def dialog(self, name):
        rect = self.rectangle()
        style = "WS_POPUP | WS_BORDER | WS_SYSMENU"
        caption = ""
        font = None
        while not self.at("BEGIN"):
            keyword = self.take("name").text
            if keyword == "STYLE":
                style = self.style([])
            elif keyword == "CAPTION":
                caption = text_value(self.take("string"))
                style = f"{style} | WS_CAPTION"
            elif keyword == "FONT":
                size = self.number()
                self.comma()
                font = (size, text_value(self.take("string")))
            else:
                self.fail(f"{keyword} is no dialog statement this tool reads")
        if font is not None:
            style = f"{style} | DS_SETFONT"
        self.take("name", "BEGIN")
        controls = []
        while not self.at("END"):
            controls.append(self.control())
        self.take("name", "END")
        return {"name": name, "rect": rect, "style": style, "caption": caption, "font": font,
                "controls": controls}

    def string_table(self, strings):
        self.take("name", "BEGIN")
        while not self.at("END"):
            string_id = self.operand()
            if self.at(","):
                self.take()
            strings.append((string_id, text_value(self.take("string"))))
        self.take("name", "END")

    def script(self):
        dialogs = []
        strings = []
        while self.peek() is not None:
            head = self.take("name").text
            if head == "STRINGTABLE":
                self.string_table(strings)
                continue
            kind = self.take("name").text
            if kind != "DIALOG":
                self.fail(f"{kind} resources are not read by this tool")
            # The resource compiler keeps a resource's name in capitals.
            dialogs.append(self.dialog(head.upper()))
        return dialogs, strings


def generate(dialogs, strings, source):
    out = [
        f"// Generated by tools/rc_tables.py from {source}; edit the script, not this file.",
        '#include "resources/resource_ids.h"',
        '#include "resources/resources.h"',
        "",
    ]
    for dialog in dialogs:
        out.append(f"static const DialogItem {dialog['name']}_items[] = {{")
        for window_class, control_id, style, (x, y, cx, cy), text in dialog["controls"]:
            out.append(
                f"    {{{cpp_string(window_class)}, {control_id}, (DWORD)({style}), "
                f"{x}, {y}, {cx}, {cy}, {cpp_string(text)}}},"
            )
        out.append("};")
        out.append("")
    out.append("static const DialogTemplate dialogs[] = {")
    for dialog in dialogs:
        x, y, cx, cy = dialog["rect"]
        size, face = dialog["font"] if dialog["font"] else (0, "")
        name = dialog["name"]
        out.append(
            f"    {{{cpp_string(name)}, (DWORD)({dialog['style']}), {x}, {y}, {cx}, {cy}, "
            f"{cpp_string(dialog['caption'])}, {size}, {cpp_string(face)}, {name}_items, "
            f"(int16_t)(sizeof({name}_items) / sizeof({name}_items[0]))}},"
        )
    out.append("};")
    out.append("")
    out.append("static const StringResource strings[] = {")
    for string_id, text in strings:
        out.append(f"    {{{string_id}, {cpp_string(text)}}},")
    out.append("};")
    out.append("")
    out.append(
        "const ModuleResources tavixlResources = {dialogs, "
        "(int16_t)(sizeof(dialogs) / sizeof(dialogs[0])), strings, "
        "(int16_t)(sizeof(strings) / sizeof(strings[0]))};"
    )
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        print("usage: rc_tables.py SCRIPT.rc OUTPUT.cpp", file=sys.stderr)
        return 2
    source, output = argv[1], argv[2]
    try:
        with open(source, encoding="ascii") as f:
            dialogs, strings = Parser(tokenize(f.read())).script()
        if not dialogs or not strings:
            raise ScriptError("no dialog or no string table")
    except (ScriptError, UnicodeDecodeError) as error:
        print(f"{source}: {error}", file=sys.stderr)
        return 1
    text = generate(dialogs, strings, source.rsplit("/", 1)[-1])
    with open(output, "w", encoding="ascii") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
