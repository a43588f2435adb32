"""Plays with Orca listening, by keyboard alone, and prints what Orca said at each step.

Started by orca_trial.sh, with Orca already running on a private display and buses. Four games:
against a person to a win and to a draw, against the computer to its end; on the way every key
of the screen reader's kind (cursor, reading keys, status), the refusals, the menus, the
statistics and the help.

    orca_trial.py PROGRAM WORK_FOLDER LANG
"""

import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

DRAWN = "656173566152215676422337377473141445425321"
program, work, lang = sys.argv[1], sys.argv[2], sys.argv[3]
log = os.path.join(work, "orca.log")
offset = 0


def spoken():
    """What Orca said since the last call."""
    global offset
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            f.seek(offset)
            text = f.read()
            offset = f.tell()
    except FileNotFoundError:
        return []
    return re.findall(r"SPEECH OUTPUT: '(.*)'(?:\{.*)?$", text, re.M)


def keys(*names, pause=0.7):
    for key in names:
        subprocess.run(["xdotool", "key", key], check=True)
        time.sleep(pause)


def step(label, *names, pause=0.7, settle=0.8):
    spoken()
    keys(*names, pause=pause)
    time.sleep(settle)
    said = spoken()
    print(f"== {label} [{' '.join(names)}]")
    for line in said:
        print(f"   Orca: {line}")
    sys.stdout.flush()
    return said


def until(label, target, key, most=12):
    """Presses `key` until Orca has said `target`; prints what it said on the way."""
    heard = []
    for _ in range(most):
        # Orca's log trails the keys: a long wait before each look, or the key goes one item too far.
        keys(key, pause=1.8)
        heard += spoken()
        if any(target in line for line in heard):
            break
    time.sleep(0.8)
    heard += spoken()
    print(f"== {label} [{key} until {target!r}]")
    for line in heard:
        print(f"   Orca: {line}")
    sys.stdout.flush()


def board_cells():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        stack = [app]
        while stack:
            o = stack.pop()
            try:
                if o.get_role() == Atspi.Role.TABLE and o.get_table_iface().get_n_columns() == 7:
                    t = o.get_table_iface()
                    return [[t.get_accessible_at(r, c).get_name() for c in range(7)] for r in range(6)]
                stack.extend(o.get_child_at_index(k) for k in range(o.get_child_count()))
            except Exception:  # noqa: BLE001 - objects come and go
                pass
    return None


t = {"fr": {"opponent": "Adversaire", "statistics": "Statistiques", "yes": "alt+o"},
     "en": {"opponent": "Opponent", "statistics": "Statistics", "yes": "alt+y"}}[lang]
Atspi.init()
env = dict(os.environ, LANGUAGE=lang)
child = subprocess.Popen([program], cwd=work, env=env)
try:
    time.sleep(4)
    wid = subprocess.run(["xdotool", "search", "--name", "^ALIGNO "], capture_output=True, text=True).stdout.split()
    subprocess.run(["xdotool", "windowfocus", "--sync", wid[0]], check=False)
    time.sleep(1)
    print("== window opened")
    for line in spoken():
        print(f"   Orca: {line}")

    # A game between two persons, to a win.
    step("1. F10, Enter: COMMENCER", "F10", "Return")
    step("3. status key", "s", settle=2)
    step("1. board cursor: Ctrl+Right", "ctrl+Right")
    step("1. board cursor: Ctrl+Up", "ctrl+Up")
    step("1. board cursor: Alt+Shift+Right (Orca's table keys)", "alt+shift+Right")
    step("1. board cursor: Ctrl+Down twice, the edge", "ctrl+Down", "ctrl+Down")
    for i in range(6):
        step(f"move {i + 1}: digit 1", "1")
    step("2. a full column: digit 1", "1")
    step("1. column read: C", "c", settle=2)
    for n, (arrows, label) in enumerate([(["Right"] * 3, "4"), ([], "4"), (["Right"], "5"), ([], "5"),
                                         (["Right"], "6"), ([], "6"), (["Right"], "7")]):
        if arrows:
            step(f"2. the token moved towards column {label}", *arrows)
        if label == "7":
            step("2. the edge of the board: Right at column 7", "Right")
        step(f"move: Enter in column {label}", "Return", settle=1.5)
    step("1. the whole board: G", "g", settle=4)
    step("2. a drop after the end: Enter", "Return")
    step("history back: Alt+Left", "alt+Left")
    step("history forward: Alt+Right", "alt+Right")
    step("2. nothing further: Alt+Right", "alt+Right")

    # The menus, then the statistics and the help.
    step("NOUVELLE PARTIE", "F10", "Return")
    step("7. the menu bar: F10, Right, Right", "F10", "Right", "Right")
    step("7. OPTIONS items: Down x6", *(["Down"] * 6), pause=0.9)
    until("7. up to Adversaire", t["opponent"], "Up")
    step("7. into Adversaire: Right", "Right", pause=0.9)
    step("7. leave the submenu, then Right to the help menu", "Escape", "Right", "Right", pause=0.9)
    step("7. Escape", "Escape", "Escape")
    step("5. statistics: F10, Right x2", "F10", "Right", "Right")
    until("5. up to Statistiques", t["statistics"], "Up")
    step("5. Enter", "Return", settle=1.5)
    step("5. the table: Right, Down", "Right", "Down")
    step("5. Effacer: Tab, Space", "Tab", "space", settle=1.5)
    step("5. Oui by its letter (Non is the default)", t["yes"], settle=1.5)
    step("5. close the box: Escape", "Escape")
    subprocess.run(["xdotool", "windowfocus", "--sync", wid[0]], check=False)
    step("6. the help: F1", "F1", settle=2)
    step("6. the help: Down, Down, Page Down", "Down", "Down", "Next", pause=1.2)
    step("6. close the help: Escape", "Escape")
    subprocess.run(["xdotool", "windowfocus", "--sync", wid[0]], check=False)

    # A game between two persons, to a draw, by the digits.
    step("new game: COMMENCER", "F10", "Return")
    for n, column in enumerate(DRAWN):
        said = step(f"draw, move {n + 1}: digit {column}", column, pause=0.5, settle=0.4 if n < 41 else 2)

    # Against the computer, to the end of the game.
    step("NOUVELLE PARTIE", "F10", "Return")
    step("choose the computer: OPTIONS", "F10", "Right", "Right")
    until("up to Adversaire", t["opponent"], "Up")
    step("the first level", "Right", "Down", "Return", pause=0.8)
    step("COMMENCER", "F10", "Return", settle=3)
    order = [4, 3, 5, 2, 6, 1, 7]
    for n in range(25):
        cells = board_cells()
        if cells is None:
            break
        free = [c for c in order if cells[0][c - 1].endswith((": vide", ": empty"))]
        if not free:
            break
        if n == 0:
            # The second digit comes while the computer waits to play.
            said = step(f"against the computer, move 1: digit {free[0]}, then 2. a digit on its turn",
                        str(free[0]), "3", pause=0.5, settle=2.5)
        else:
            said = step(f"against the computer, move {n + 1}: digit {free[0]}", str(free[0]), settle=2.5)
        if any(w in " ".join(said) for w in ("gagne", "Égalité", "wins", "Draw")):
            break
    step("3. status after the game", "s", settle=3)
finally:
    child.terminate()
    child.wait(10)
