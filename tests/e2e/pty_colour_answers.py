"""A model terminal, of the 8-colour description xterm, that answers the
questions about its colours (or stays silent), and the colours the game
then sends.

    pty_colour_answers.py <path-to-quorblix>
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Run  # noqa: E402

QUORBLIX = os.path.abspath(sys.argv[1])

ATTRIBUTES = b"\x1b[?64;1;2;6;22c"
QUESTIONS = re.compile(
    rb"\x1bP\+q([0-9A-Fa-f;]*)\x1b\\|(\x1bP\$qm\x1b\\)|(\x1b\[0?c)|\x1b\[([0-9;:]*)m")
# A colour of the 256 or a direct one, in an SGR.
RICH_COLOUR = re.compile(rb"\x1b\[(?:[0-9:]*;)*[34]8[;:][25][;:]")


class ModelTerminal(Run):
    """Answers as it is told: capabilities (XTGETTCAP, name to value, None
    for no answer at all), rendition ("direct", "256" or None: the
    background it reports after a direct one and one of the 256 were set),
    device attributes; all at once when held (late) until release()."""

    def __init__(self, capabilities=None, rendition=None, attributes=True, attributes_first=False, hold=False,
                 arguments=(), environment=None):
        self.capabilities, self.rendition, self.attributes = capabilities, rendition, attributes
        self.attributes_first, self.hold, self.answers_late = attributes_first, hold, hold
        self.scanned, self.background, self.held = 0, "0", b""
        self.reported_rendition = False  # a rendition report went to the program in time
        self.questions = []
        self.late = False  # the program had drawn before the model answered: it was too slow
        super().__init__(QUORBLIX, "xterm", arguments, environment)

    def answer(self, data):
        if self.hold:
            self.held += data
        elif data:
            os.write(self.master, data)

    def release(self):
        os.write(self.master, self.held)
        self.held = b""

    def read(self, seconds=0.0):
        super().read(seconds)
        replies, attributes_reply = b"", b""
        for match in QUESTIONS.finditer(self.raw, self.scanned):
            self.scanned = match.end()
            names, rendition, attributes, sgr = match.groups()
            if names is not None:
                self.questions.append("capabilities")
                if self.capabilities is not None:
                    replies += b"".join(self.capability(bytes.fromhex(name.decode()).decode())
                                        for name in names.split(b";"))
            elif rendition:
                self.questions.append("rendition")
                if self.rendition is not None:
                    replies += b"\x1bP1$r" + self.background.encode() + b"m\x1b\\"
                    self.reported_rendition = not self.hold
            elif attributes:
                self.questions.append("attributes")
                if b"\x1b[2J" in self.raw[match.end():]:
                    self.late = True
                if self.attributes:
                    attributes_reply += ATTRIBUTES
            else:
                self.note_background(sgr.decode())
        self.answer(attributes_reply + replies if self.attributes_first else replies + attributes_reply)

    def capability(self, name):
        value = self.capabilities.get(name)
        if value is None:
            return b"\x1bP0+r" + name.encode().hex().upper().encode() + b"\x1b\\"
        return b"\x1bP1+r" + (name.encode().hex() + "=" + value.encode().hex()).upper().encode() + b"\x1b\\"

    def note_background(self, sgr):
        if sgr in ("", "0"):
            self.background = "0"
        elif sgr == "48;5;123" and self.rendition in ("256", "direct"):
            self.background = "0;48;5;123"
        elif sgr == "48;2;1;2;3" and self.rendition == "direct":
            self.background = "0;48:2::1:2:3"


# The menu line's light green on magenta (row 3, column 3) as each colour mode
# shows it: the colours, bold, and how light green is sent.
DIRECT = ("55ff55", "aa00aa", False, b"38;2;85;255;85")
CUBE = ("5fff5f", "af00af", False, b"38;5;83")
EIGHT = ("green", "magenta", True, None)
MONOCHROME = ("default", "default", True, None)
XTERM = dict(rendition="direct")

CASES = [
    # name, model terminal, expected look
    ("reports a direct rendition (xterm)", XTERM, DIRECT),
    ("has the RGB flag", dict(capabilities={"RGB": "8/8/8"}), DIRECT),
    ("has 256 colours", dict(capabilities={"colors": "256"}), CUBE),
    ("reports a rendition of the 256", dict(capabilities={}, rendition="256"), CUBE),
    ("has 16 colours", dict(capabilities={"colors": "16"}), EIGHT),
    ("reports a rendition without colours of the 256", dict(rendition="none"), EIGHT),
    ("answers only the device attributes (st)", dict(), EIGHT),
    ("answers nothing", dict(attributes=False), EIGHT),
    ("answers the device attributes first", dict(capabilities={"RGB": "8/8/8"}, attributes_first=True), EIGHT),
    ("answers late", dict(capabilities={"RGB": "8/8/8"}, rendition="direct", hold=True), EIGHT),
    # Asked only where the program wants the PC's colours.
    ("--terminal-colours", dict(XTERM, arguments=("--terminal-colours",)), EIGHT),
    ("NO_COLOR", dict(XTERM, environment={"NO_COLOR": "1"}), MONOCHROME),
    ("NO_COLOR and the C letter", dict(XTERM, environment={"NO_COLOR": "1"}, arguments=("c",)), DIRECT),
]


# The rendition question's backgrounds, sent only to a terminal that has
# reported its rendition, and reset before anything is drawn.
RENDITION_QUESTION = b"\x1b[48;5;123m\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[m\x1b[c"


def check(run, look):
    foreground, background, bold, sent = look
    cell = run.screen.buffer[2][2]
    if (cell.fg, cell.bg, cell.bold) != (foreground, background, bold):
        raise AssertionError(f"cell shows {(cell.fg, cell.bg, cell.bold)}, expected {look[:3]}")
    if sent and not re.search(rb"\x1b\[[0-9;]*" + re.escape(sent) + rb"[;m]", run.raw):
        raise AssertionError(f"light green not sent as {sent!r}")
    raw = run.raw.replace(RENDITION_QUESTION, b"", 1) if run.reported_rendition else run.raw
    if not sent and RICH_COLOUR.search(raw):
        raise AssertionError(f"a colour of the 256 or a direct one sent: {RICH_COLOUR.search(raw).group()!r}")


def custom_entry(run):
    return run.screen.display[6]


def late_answers_are_no_keys(run):
    """On the Custom entry, which takes every character typed, answers that
    come long after their question are no characters: x after them is the
    only one."""
    run.release()
    os.write(run.master, b"\x1b[D")
    run.wait_until(lambda: custom_entry(run).startswith("│ "), 10, "selected the Custom entry")
    run.hold = False
    run.capabilities, run.rendition = {"RGB": "8/8/8", "colors": "256"}, "direct"
    run.answer(run.capability("RGB") + run.capability("colors") + b"\x1bP1$r0;48:2::1:2:3m\x1b\\" + ATTRIBUTES)
    os.write(run.master, b"\x1bP1+r524742=382F")  # cut off by the escape delay
    run.read(0.3)
    os.write(run.master, b"x")
    run.wait_until(lambda: "X" in custom_entry(run), 10, "typed x into the Custom entry")
    typed = custom_entry(run)[1:].split("│")[0].strip()
    if typed != "X":
        raise AssertionError(f"the Custom entry reads {typed!r} after late answers and x")


failures = 0
for name, model, look in CASES:
    for attempt in range(5):
        run = ModelTerminal(**model)
        try:
            run.wait_for("PRESS SPACE BAR TO BEGIN-")
            if run.hold:
                run.release()
            run.to_main_screen()
            for _ in range(5):
                run.read(0.1)
            if run.late and look is not EIGHT:
                continue  # the model answered after the program had stopped waiting: a loaded machine
            # The rendition question follows where the rendition was reported and RGB not said.
            expected = ["capabilities", "capabilities", "rendition", "attributes"]
            if look is MONOCHROME or "--terminal-colours" in model.get("arguments", ()):
                expected = []
            elif model.get("rendition") and not run.answers_late and "RGB" not in (run.capabilities or {}):
                expected += ["rendition", "attributes"]
            if run.questions != expected:
                raise AssertionError(f"questions asked: {run.questions}")
            check(run, look)
            if run.hold:
                late_answers_are_no_keys(run)
                check(run, look)
            break
        except AssertionError as error:
            print(f"FAIL [{name}]: {error}", file=sys.stderr)
            failures += 1
            break
        finally:
            status = run.end()
            if status != 130:
                print(f"FAIL [{name}]: Ctrl+C gave status {status}", file=sys.stderr)
                failures += 1
    else:
        print(f"FAIL [{name}]: the model never answered in time in five runs", file=sys.stderr)
        failures += 1

if failures:
    sys.exit(1)
print("colour_answers_test: passed")
