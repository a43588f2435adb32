"""The program as a screen reader meets it, through the AT-SPI client library.

Started by bus_test.sh, which gives a private session bus, the accessibility bus and an Xvfb
display. Finds the window by its title, reads the board's 42 cells, plays a whole single-station
game from the keyboard alone (keys sent with xdotool to the focused window, the pointer never
moved), checking after each move that the cell took its new name and that the move was announced
on the bus; then opens OPTIONS with F10 and the arrows and chooses a computer level.

    bus_test.py PROGRAM WORK_FOLDER
"""

import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# get_table_iface is the name this version of the library reads the table by.
warnings.simplefilter("ignore", DeprecationWarning)

TITLE = "ALIGNO Monoposte/Réseau par Quennvar"
WAIT = float(os.environ.get("ALIGNO_BUS_WAIT", "30"))

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(predicate, seconds=WAIT):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.02)
        value = predicate()
        if value:
            return value
    return predicate()


def children(obj):
    try:
        return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]
    except GLib.Error:
        return []


def find(obj, test, depth=0):
    if obj is None or depth > 12:
        return None
    try:
        if test(obj):
            return obj
    except GLib.Error:
        return None
    for child in children(obj):
        found = find(child, test, depth + 1)
        if found is not None:
            return found
    return None


def fresh_name(obj):
    try:
        obj.clear_cache()
        return obj.get_name()
    except GLib.Error:
        return ""


def frame_of_program():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        for window in children(app) if app is not None else []:
            try:
                if window is not None and window.get_name() == TITLE:
                    return window
            except GLib.Error:
                pass
    return None


def role(name):
    return lambda o: o.get_role() == name


def named(role_, name):
    return lambda o: o.get_role() == role_ and o.get_name() == name


def main():
    program, work = sys.argv[1], sys.argv[2]
    Atspi.init()

    announcements = []
    renamed = []

    # An announcement is a line of text inside the board given the focus: what it says is read as a
    # screen reader reads what gets the focus.
    def on_focus(event):
        if event.detail1 == 1:
            announcements.append(fresh_name(event.source))

    def on_name(event):
        renamed.append(event.source)

    focus_listener = Atspi.EventListener.new(on_focus)
    focus_listener.register("object:state-changed:focused")
    name_listener = Atspi.EventListener.new(on_name)
    name_listener.register("object:property-change:accessible-name")

    child = subprocess.Popen([program], cwd=work)
    try:
        frame = wait_for(frame_of_program)
        if not check(frame is not None, "the window is found on the bus by its title"):
            return
        board = wait_for(lambda: find(frame, named(Atspi.Role.TABLE, "Grille")))
        if not check(board is not None, "the board is a table named Grille"):
            return
        table = board.get_table_iface()
        check((table.get_n_rows(), table.get_n_columns()) == (6, 7), "the table has 6 rows and 7 columns")
        names = [[table.get_accessible_at(r, c).get_name() for c in range(7)] for r in range(6)]
        expected = [[f"colonne {c + 1}, ligne {r + 1} : vide" for c in range(7)] for r in range(6)]
        check(names == expected, "the 42 cells say their column, row and that they are empty")

        window_id = subprocess.run(["xdotool", "search", "--name", "^ALIGNO Monoposte"], capture_output=True,
                                   text=True).stdout.split()
        if not check(len(window_id) >= 1, "xdotool finds the window"):
            return
        subprocess.run(["xdotool", "windowfocus", "--sync", window_id[0]], check=False)
        pointer_before = subprocess.run(["xdotool", "getmouselocation"], capture_output=True, text=True).stdout

        def keys(*names_):
            for key in names_:
                subprocess.run(["xdotool", "key", "--delay", "60", key], check=True)
                pump(0.15)

        def said(text, since):
            return wait_for(lambda: any(text in a for a in announcements[since:]))

        mark = len(announcements)
        keys("F10", "Return")
        check(said("Nouvelle partie", mark), "F10 then Enter on COMMENCER starts a game, and it is announced")

        # Green lines up four on the bottom row; each move goes from the column where the last one was.
        moves = [("Vert", 4), ("Rouge", 4), ("Vert", 5), ("Rouge", 5), ("Vert", 6), ("Rouge", 6), ("Vert", 7)]
        heights = [0] * 8
        column = 1
        for colour, target in moves:
            row = 6 - heights[target]
            heights[target] += 1
            cell = table.get_accessible_at(row - 1, target - 1)
            before = fresh_name(cell)
            mark = len(announcements)
            renamed_mark = len(renamed)
            step = "Right" if target > column else "Left"
            keys(*([step] * abs(target - column)))
            if target != column:
                offered = f"Jeton {colour.lower()} au-dessus de la colonne {target}"
                check(said(offered, mark), f"announced on the bus: {offered}")
            mark = len(announcements)
            keys("Return")
            column = target
            sentence = f"{colour} joue colonne {target}, ligne {row}"
            check(said(sentence, mark), f"announced on the bus: {sentence}")
            content = "vert" if colour == "Vert" else "rouge"
            after = wait_for(lambda: fresh_name(cell).startswith(f"colonne {target}, ligne {row} : {content}") and
                             fresh_name(cell))
            check(before.endswith(": vide") and bool(after),
                  f"the cell went from empty to {content}: {before!r} -> {after!r}")
            check(any(o == cell for o in renamed[renamed_mark:]), f"the renaming of {sentence}'s cell is sent")
        check(said("Les verts gagnent", 0), "the win is announced")
        winning = [fresh_name(table.get_accessible_at(5, c)) for c in range(3, 7)]
        check(all(n.endswith("vert, du quatre gagnant") for n in winning), f"the winning four say so: {winning}")

        # The history, back and forward, from the keyboard.
        mark = len(announcements)
        keys("alt+Left")
        check(said("Coup 6 sur 7 : Rouge joue colonne 6, ligne 5", mark), "Alt+Left steps back and says so")
        mark = len(announcements)
        keys("alt+Right")
        check(said("Coup 7 sur 7 : Vert joue colonne 7, ligne 6", mark), "Alt+Right steps forward and says so")

        # NOUVELLE PARTIE, then OPTIONS > Adversaire > L'ordinateur (débutant).
        mark = len(announcements)
        keys("F10", "Return")
        check(said("COMMENCE", mark), "F10 then Enter on NOUVELLE PARTIE prepares the next game")
        keys("F10", "Right", "Right", "Down")
        options = find(frame, lambda o: o.get_role() == Atspi.Role.MENU_ITEM and o.get_name() == "OPTIONS")
        opponent_item = wait_for(lambda: find(frame, named(Atspi.Role.MENU_ITEM, "Adversaire")))
        check(options is not None and opponent_item is not None, "OPTIONS opens from the keyboard")

        def focused_item(above=("OPTIONS",)):
            item = find(frame, lambda o: o.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM,
                                                          Atspi.Role.RADIO_MENU_ITEM) and
                        o.get_state_set().contains(Atspi.StateType.FOCUSED) and o.get_name() not in above)
            return item.get_name() if item is not None else ""

        for _ in range(10):
            if wait_for(focused_item, 2) == "Adversaire":
                break
            keys("Down")
        check(focused_item() == "Adversaire", "the arrows reach Adversaire")
        keys("Right")
        in_submenu = ("OPTIONS", "Adversaire")
        for _ in range(6):
            if wait_for(lambda: focused_item(in_submenu), 2) == "L'ordinateur (débutant)":
                break
            keys("Down")
        check(focused_item(in_submenu) == "L'ordinateur (débutant)", "the arrows reach L'ordinateur (débutant)")
        keys("Return")
        level = find(frame, named(Atspi.Role.CHECK_MENU_ITEM, "L'ordinateur (débutant)")) or \
            find(frame, named(Atspi.Role.RADIO_MENU_ITEM, "L'ordinateur (débutant)")) or \
            find(frame, named(Atspi.Role.MENU_ITEM, "L'ordinateur (débutant)"))
        check(level is not None and wait_for(lambda: level.get_state_set().contains(Atspi.StateType.CHECKED)),
              "Enter checks the level")
        pseudo = wait_for(lambda: find(frame, lambda o: o.get_role() == Atspi.Role.LABEL and
                                       fresh_name(o) == "Pseudo des rouges : Ordinateur"))
        check(pseudo is not None, "the red row says the computer plays it")
        pointer_after = subprocess.run(["xdotool", "getmouselocation"], capture_output=True, text=True).stdout
        check(pointer_before == pointer_after, "the pointer never moved")
    finally:
        child.terminate()
        try:
            child.wait(10)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
        print("announcements:", announcements, flush=True)
    if failures:
        sys.exit(1)


main()
sys.exit(1 if failures else 0)
