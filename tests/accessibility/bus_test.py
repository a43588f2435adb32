"""The program as a screen reader meets it, through the AT-SPI client library.

Started by bus_test.sh, which gives a private session bus, the accessibility bus and an Xvfb
display. Runs the program once in French and once in English. Each time it finds the window by
its title, reads the board's 42 cells, walks them with the board's own cursor and reads their
place in the table, plays a whole single-station game from the keyboard alone (keys sent with
xdotool to the focused window, the pointer never moved), checking after each move that the cell
took its new name and that the move was announced on the bus; hears the refusals (a full column,
the edge of the board, no move further, the game over, the computer's turn), the status and
reading keys and the end in words; reads the menus' roles and states, the statistics as a table
and the help as a text the caret moves through.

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

WAIT = float(os.environ.get("ALIGNO_BUS_WAIT", "30"))

# What the program says, in each language; {} stand for numbers and names filled in below.
TEXTS = {
    "fr": {
        "title": "ALIGNO Monoposte/Réseau par Quennvar",
        "board": "Grille",
        "cell": "colonne {c}, ligne {r} : {what}",
        "empty": "vide", "green": "vert", "red": "rouge", "winning": "vert, du quatre gagnant",
        "column header": "colonne {c}", "row header": "ligne {r}",
        "new game": "Nouvelle partie",
        "status": "Au tour de : les verts, coup 1, verts : 0 jetons, score 0, rouges : 0 jetons, score 0, "
                  "adversaire : deux joueurs.",
        "bottom edge": "Bas de la grille. colonne 1, ligne 6 : vide",
        "moved": "{Who} joue colonne {c}, ligne {r}",
        "Green": "Vert", "Red": "Rouge",
        "offered": "Jeton {colour} au-dessus de la colonne {c}, tombera ligne {r}",
        "full": "Colonne 1 pleine",
        "column read": "colonne 1 : vert, rouge, vert, rouge, vert, rouge, pleine",
        "right edge": "Bord droit de la grille, colonne 7",
        "win": "Vert gagne : ligne 6, colonnes 4 à 7. Score : verts 1, rouges 0",
        "board read": "ligne 6 : colonne 1 vert, colonne 4 vert, colonne 5 vert, colonne 6 vert, colonne 7 vert. "
                      "ligne 5 : colonne 1 rouge, colonne 4 rouge, colonne 5 rouge, colonne 6 rouge. "
                      "ligne 4 : colonne 1 vert. ligne 3 : colonne 1 rouge. ligne 2 : colonne 1 vert. "
                      "ligne 1 : colonne 1 rouge",
        "game over": "La partie est finie : choisissez NOUVELLE PARTIE",
        "back": "Coup 12 sur 13 : Rouge joue colonne 6, ligne 5",
        "forward": "Coup 13 sur 13 : Vert joue colonne 7, ligne 6",
        "no next": "Pas de coup suivant : c'est le dernier, coup 13",
        "next game": "COMMENCE",
        "options": "OPTIONS", "help menu": "Aide", "opponent": "Adversaire", "starter": "Les VERTS commencent",
        "red starter": "Les ROUGES commencent",
        "sounds": "Sons", "analysis": "Afficher l'analyse", "statistics": "Statistiques",
        "beginner": "L'ordinateur (débutant)", "computer row": "Pseudo des rouges : Ordinateur",
        "stats column": "Gagnées par les verts", "stats row": "Deux joueurs", "cleared": "Statistiques effacées",
        "computer's turn": "C'est au tour de l'ordinateur", "thinking": "L'ordinateur réfléchit",
        "help": "Aide d'ALIGNO", "help picture": "Image : un coin de la grille",
        "help section": "Au clavier et avec un lecteur d'écran",
    },
    "en": {
        "title": "ALIGNO Local/Network by Quennvar",
        "board": "Board",
        "cell": "column {c}, row {r}: {what}",
        "empty": "empty", "green": "green", "red": "red", "winning": "green, of the winning four",
        "column header": "column {c}", "row header": "row {r}",
        "new game": "New game",
        "status": "Turn: green, move 1, green: 0 tokens, score 0, red: 0 tokens, score 0, opponent: two players.",
        "bottom edge": "Bottom of the board. column 1, row 6: empty",
        "moved": "{Who} plays column {c}, row {r}",
        "Green": "Green", "Red": "Red",
        "offered": "{colour} token above column {c}, will land in row {r}",
        "full": "Column 1 is full",
        "column read": "column 1: green, red, green, red, green, red, full",
        "right edge": "Right edge of the board, column 7",
        "win": "Green wins: row 6, columns 4 to 7. Score: green 1, red 0",
        "board read": "row 6: column 1 green, column 4 green, column 5 green, column 6 green, column 7 green. "
                      "row 5: column 1 red, column 4 red, column 5 red, column 6 red. "
                      "row 4: column 1 green. row 3: column 1 red. row 2: column 1 green. "
                      "row 1: column 1 red",
        "game over": "The game is over: choose NEW GAME",
        "back": "Move 12 of 13: Red plays column 6, row 5",
        "forward": "Move 13 of 13: Green plays column 7, row 6",
        "no next": "No next move: this is the last one, move 13",
        "next game": "STARTS",
        "options": "OPTIONS", "help menu": "Help", "opponent": "Opponent", "starter": "GREEN starts",
        "red starter": "RED starts",
        "sounds": "Sounds", "analysis": "Show the analysis", "statistics": "Statistics",
        "beginner": "Computer (beginner)", "computer row": "Red's name: Computer",
        "stats column": "Won by green", "stats row": "Two players", "cleared": "Statistics cleared",
        "computer's turn": "It is the computer's turn", "thinking": "The computer is thinking",
        "help": "ALIGNO help", "help picture": "Picture: a corner of the board",
        "help section": "With the keyboard and a screen reader",
    },
}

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
    if obj is None or depth > 14:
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


def states(obj):
    try:
        obj.clear_cache()
        return obj.get_state_set()
    except GLib.Error:
        return Atspi.StateSet.new([])


def windows_of_program(title):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        windows = children(app) if app is not None else []
        try:
            if any(w is not None and w.get_name() == title for w in windows):
                return windows
        except GLib.Error:
            pass
    return None


def role_of(obj):
    try:
        return obj.get_role() if obj is not None else None
    except GLib.Error:
        return None


def named(role_, name):
    return lambda o: o.get_role() == role_ and o.get_name() == name


MENU_ITEM_ROLES = (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.RADIO_MENU_ITEM,
                   Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON, Atspi.Role.MENU, Atspi.Role.POPUP_MENU)


def session(program, work, lang):
    t = TEXTS[lang]
    announcements = []  # (name, source) of each object given the focus
    renamed = []
    carets = []

    def on_focus(event):
        if event.detail1 == 1:
            announcements.append((fresh_name(event.source), event.source))

    def on_name(event):
        renamed.append(event.source)

    def on_caret(event):
        carets.append((event.source, event.detail1))

    listeners = []
    for callback, kind in ((on_focus, "object:state-changed:focused"),
                           (on_name, "object:property-change:accessible-name"),
                           (on_caret, "object:text-caret-moved")):
        listener = Atspi.EventListener.new(callback)
        listener.register(kind)
        listeners.append((listener, kind))

    def heard(text, since):
        return wait_for(lambda: any(text in a for a, _ in announcements[since:]))

    def said(text, what):
        mark = len(announcements)
        return mark, text, what

    # Settings of its own: the level chosen in one language is not the other's start.
    env = dict(os.environ, LANGUAGE=lang, LANG="fr_FR.UTF-8" if lang == "fr" else "en_GB.UTF-8",
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    child = subprocess.Popen([program], cwd=work, env=env)
    try:
        windows = wait_for(lambda: windows_of_program(t["title"]))
        frame = next((w for w in windows or [] if w.get_name() == t["title"]), None)
        if not check(frame is not None, f"[{lang}] the window is found on the bus by its title"):
            return
        board = wait_for(lambda: find(frame, named(Atspi.Role.TABLE, t["board"])))
        if not check(board is not None, f"[{lang}] the board is a table named {t['board']}"):
            return
        table = board.get_table_iface()
        check((table.get_n_rows(), table.get_n_columns()) == (6, 7), f"[{lang}] the table has 6 rows and 7 columns")
        names = [[table.get_accessible_at(r, c).get_name() for c in range(7)] for r in range(6)]
        expected = [[t["cell"].format(c=c + 1, r=r + 1, what=t["empty"]) for c in range(7)] for r in range(6)]
        check(names == expected, f"[{lang}] the 42 cells say their column, row and that they are empty")

        window_id = subprocess.run(["xdotool", "search", "--name", "^ALIGNO "], capture_output=True,
                                   text=True).stdout.split()
        if not check(len(window_id) >= 1, f"[{lang}] xdotool finds the window"):
            return
        subprocess.run(["xdotool", "windowfocus", "--sync", window_id[0]], check=False)
        pointer_before = subprocess.run(["xdotool", "getmouselocation"], capture_output=True, text=True).stdout

        def keys(*names_):
            for key in names_:
                subprocess.run(["xdotool", "key", "--delay", "60", key], check=True)
                pump(0.15)

        def hear(key_list, text, what):
            mark = len(announcements)
            keys(*key_list)
            return check(heard(text, mark), f"[{lang}] {what}: {text!r}")

        hear(["F10", "Return"], t["new game"], "F10 then Enter on the first command starts a game")
        hear(["s"], t["status"], "S says the status")

        # The board's own cursor: the focus goes to the cell, which the table places.
        mark = len(announcements)
        keys("ctrl+Right")
        first = t["cell"].format(c=1, r=6, what=t["empty"])
        check(heard(first, mark), f"[{lang}] Ctrl+Right gives the focus to the cell under the token: {first!r}")
        cell = next((s for a, s in announcements[mark:] if a == first), None)
        if check(cell is not None and cell.get_role() == Atspi.Role.TABLE_CELL,
                 f"[{lang}] the cell that took the focus is a table cell"):
            index = cell.get_index_in_parent()
            place = (table.get_row_at_index(index), table.get_column_at_index(index))
            try:
                place = cell.get_table_cell().get_position()[1:]
                how = "its table-cell interface"
            except (AttributeError, GLib.Error, TypeError):
                how = "the table's interface (this Qt has no table-cell interface on the bus)"
            check(tuple(place) == (5, 0), f"[{lang}] the cell is at row 6, column 1, read through {how}: {place}")
            column_header = table.get_column_header(0)
            row_header = table.get_row_header(5)
            check(column_header is not None and column_header.get_name() == t["column header"].format(c=1) and
                  row_header is not None and row_header.get_name() == t["row header"].format(r=6),
                  f"[{lang}] the cell's column and row have headers")
        hear(["ctrl+Down"], t["bottom edge"], "the cursor says the edge of the board")
        mark = len(announcements)
        keys("alt+shift+Up")
        check(heard(t["cell"].format(c=1, r=5, what=t["empty"]), mark),
              f"[{lang}] Alt+Shift+Up moves the cursor up, as a screen reader's table keys")

        # Column 1 filled, green and red in turn, by its digit; then refused.
        heights = [0] * 8
        for i in range(6):
            colour = "Green" if i % 2 == 0 else "Red"
            row = 6 - heights[1]
            heights[1] += 1
            hear(["1"], t["moved"].format(Who=t[colour], c=1, r=row), "the digit 1 plays")
        hear(["1"], t["full"], "a digit on a full column is refused, and said")
        hear(["Return"], t["full"], "Enter on a full column is refused, and said")
        hear(["c"], t["column read"], "C reads the column under the token from the bottom")

        # Green lines up four on the bottom row; each move goes from the column where the last one was.
        moves = [("Green", 4), ("Red", 4), ("Green", 5), ("Red", 5), ("Green", 6), ("Red", 6), ("Green", 7)]
        column = 1
        for colour, target in moves:
            row = 6 - heights[target]
            heights[target] += 1
            cell = table.get_accessible_at(row - 1, target - 1)
            before = fresh_name(cell)
            renamed_mark = len(renamed)
            step = "Right" if target > column else "Left"
            if target != column:
                offered = t["offered"].format(colour=t[colour.lower()], Colour=t[colour], c=target, r=row)
                hear([step] * abs(target - column), offered, "the token moved says where it would land")
            if target == 7:
                hear(["Right"], t["right edge"], "the token at the edge says so")
            column = target
            sentence = t["moved"].format(Who=t[colour], c=target, r=row)
            hear(["Return"], sentence, "the move is announced")
            content = t["green"] if colour == "Green" else t["red"]
            prefix = t["cell"].format(c=target, r=row, what=content)
            after = wait_for(lambda: fresh_name(cell).startswith(prefix) and fresh_name(cell))
            check(before == t["cell"].format(c=target, r=row, what=t["empty"]) and bool(after),
                  f"[{lang}] the cell went from empty to {content}: {before!r} -> {after!r}")
            check(any(o == cell for o in renamed[renamed_mark:]), f"[{lang}] the renaming of {sentence}'s cell is sent")
        check(heard(t["win"], 0), f"[{lang}] the end is said in words with the score: {t['win']!r}")
        winning = [fresh_name(table.get_accessible_at(5, c)) for c in range(3, 7)]
        check(all(n.endswith(t["winning"]) for n in winning), f"[{lang}] the winning four say so: {winning}")
        hear(["g"], t["board read"], "G reads the whole board")
        hear(["Return"], t["game over"], "a drop after the end is refused, and said")

        # The history, back and forward, from the keyboard, and no further than its end.
        hear(["alt+Left"], t["back"], "Alt+Left steps back and says so")
        hear(["alt+Right"], t["forward"], "Alt+Right steps forward and says so")
        hear(["alt+Right"], t["no next"], "Alt+Right at the last move is refused, and said")

        hear(["F10", "Return"], t["next game"], "F10 then Enter on the first command prepares the next game")

        def focused_item(above=()):
            item = find(frame, lambda o: o.get_role() in MENU_ITEM_ROLES and
                        o.get_state_set().contains(Atspi.StateType.FOCUSED) and o.get_name() not in above)
            return item

        def focused_name(above=()):
            item = focused_item(above)
            return item.get_name() if item is not None else ""

        # The menus: each item with its role and state.
        keys("F10", "Right", "Right", "Down")
        popup = wait_for(lambda: find(frame, lambda o: o.get_role() in (Atspi.Role.POPUP_MENU, Atspi.Role.MENU) and
                                      o.get_name() == t["options"] and o.get_child_count() > 2 and
                                      o.get_state_set().contains(Atspi.StateType.SHOWING)))
        check(popup is not None, f"[{lang}] OPTIONS opens from the keyboard, as a menu named {t['options']}")

        def item(name):
            return find(frame, lambda o: o.get_role() in MENU_ITEM_ROLES and o.get_name() == name)

        green_starts, red_starts, analysis, opponent = (item(t[k]) for k in
                                                         ("starter", "red starter", "analysis", "opponent"))
        described = {k: (o.get_role().value_nick, [s.value_nick for s in states(o).get_states()]) if o else None
                     for k, o in (("starter", green_starts), ("analysis", analysis), ("opponent", opponent))}
        print(f"[{lang}] menu items: {described}", flush=True)
        # After a game won, the other colour starts the next one.
        radio = (Atspi.Role.RADIO_MENU_ITEM, Atspi.Role.RADIO_BUTTON)
        check(green_starts is not None and green_starts.get_role() in radio and
              red_starts is not None and red_starts.get_role() in radio and
              states(red_starts).contains(Atspi.StateType.CHECKED) and
              not states(green_starts).contains(Atspi.StateType.CHECKED),
              f"[{lang}] the starter items are radio items, the one checked and the other not said so")
        # A check item is read "checked" or "not checked"; this Qt sends no "checkable" state.
        check(analysis is not None and analysis.get_role() in (Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.CHECK_BOX) and
              not states(analysis).contains(Atspi.StateType.CHECKED),
              f"[{lang}] a toggle that is off is a check item, not checked")
        check(opponent is not None and opponent.get_role() in (Atspi.Role.MENU, Atspi.Role.POPUP_MENU) and
              opponent.get_child_count() == 1,
              f"[{lang}] {t['opponent']} is a menu, the submenu inside it")
        bar = find(frame, lambda o: o.get_role() == Atspi.Role.MENU_BAR)
        check(bar is not None and any(fresh_name(o) == t["help menu"] for o in children(bar)),
              f"[{lang}] the help menu is named {t['help menu']} for a screen reader")

        # The statistics, from the same menu: the last item.
        for _ in range(12):
            if wait_for(lambda: focused_name((t["options"],)), 2) == t["statistics"]:
                break
            keys("Up")
        check(focused_name((t["options"],)) == t["statistics"], f"[{lang}] the arrows reach {t['statistics']}")
        keys("Return")
        windows = wait_for(lambda: windows_of_program(t["title"]))
        box = wait_for(lambda: next((w for w in windows_of_program(t["title"]) or []
                                     if w.get_name() == t["statistics"]), None))
        stats = box and wait_for(lambda: find(box, lambda o: o.get_role() == Atspi.Role.TABLE))
        if check(stats is not None, f"[{lang}] the statistics are a table"):
            st = stats.get_table_iface()
            column_header = st.get_column_header(0)
            row_header = st.get_row_header(0)
            first = st.get_accessible_at(0, 0)
            check(column_header is not None and fresh_name(column_header) == t["stats column"] and
                  row_header is not None and fresh_name(row_header) == t["stats row"] and
                  fresh_name(first) == "1",
                  f"[{lang}] each figure has its row and column heading: "
                  f"{fresh_name(row_header) if row_header else None!r}, "
                  f"{fresh_name(column_header) if column_header else None!r}: {fresh_name(first)!r}")
            mark = len(announcements)
            keys("Tab", "space")
            pump(0.5)
            keys("Return")
            back = wait_for(lambda: any(role_of(s) is not None and find(box, lambda o: o == s) is not None
                                        for _, s in announcements[mark + 1:]))
            check(back, f"[{lang}] after Effacer and Oui the focus is back in the box")
            check(wait_for(lambda: fresh_name(stats) == t["cleared"]) and fresh_name(first) == "0",
                  f"[{lang}] the table says {t['cleared']!r} and its figures are cleared")
            keys("Escape")
            pump(0.5)
            subprocess.run(["xdotool", "windowfocus", "--sync", window_id[0]], check=False)

        # The computer: chosen from the Opponent submenu, then a digit pressed on its turn.
        keys("F10", "Right", "Right", "Down")
        for _ in range(10):
            if wait_for(lambda: focused_name((t["options"],)), 2) == t["opponent"]:
                break
            keys("Down")
        check(focused_name((t["options"],)) == t["opponent"], f"[{lang}] the arrows reach {t['opponent']}")
        keys("Right")
        in_submenu = (t["options"], t["opponent"])
        for _ in range(6):
            if wait_for(lambda: focused_name(in_submenu), 2) == t["beginner"]:
                break
            keys("Down")
        check(focused_name(in_submenu) == t["beginner"], f"[{lang}] the arrows reach {t['beginner']}")
        keys("Return")
        level = item(t["beginner"])
        check(level is not None and wait_for(lambda: states(level).contains(Atspi.StateType.CHECKED)),
              f"[{lang}] Enter checks the level")
        pseudo = wait_for(lambda: find(frame, lambda o: o.get_role() == Atspi.Role.LABEL and
                                       fresh_name(o) == t["computer row"]))
        check(pseudo is not None, f"[{lang}] the red row says the computer plays it")
        keys("F10", "Return")
        pump(0.5)
        # The computer waits a moment once the token has fallen: the digit comes then.
        hear(["4"], t["thinking"], "the computer thinks")
        hear(["3"], t["computer's turn"], "a digit on the computer's turn says whose turn it is")

        # A menu that cannot be chosen during a game is reached and said as such.
        keys("F10", "Right", "Right")
        options = wait_for(lambda: focused_item())
        check(options is not None and options.get_name() == t["options"] and
              not states(options).contains(Atspi.StateType.ENABLED),
              f"[{lang}] OPTIONS, out of reach during a game, is reached and said disabled")
        keys("Escape")
        pump(0.3)

        # The help: a text named for the reader, whose caret the arrows and Page Down move.
        mark = len(announcements)
        keys("F1")
        pump(1)
        print(f"[{lang}] focus in the help:", [(a, role_of(s)) for a, s in announcements[mark:]])
        help_text = wait_for(lambda: next((s for a, s in announcements[mark:]
                                           if role_of(s) in (Atspi.Role.TEXT, Atspi.Role.DOCUMENT_TEXT,
                                                             Atspi.Role.DOCUMENT_FRAME)), None))
        if check(help_text is not None and fresh_name(help_text) == t["help"],
                 f"[{lang}] F1 gives the focus to the help's text, named {t['help']!r}"):
            text = help_text.get_text_iface()
            whole = text.get_text(0, text.get_character_count())
            check("\ufffc" not in whole and t["help picture"] in whole and t["help section"] in whole,
                  f"[{lang}] the help names its pictures and has a section for the keyboard and screen readers")
            mark = len(carets)
            keys("Down", "Down", "Next")
            moved = [o for s, o in carets[mark:] if s == help_text]
            check(len(moved) >= 3 and moved == sorted(moved) and moved[-1] > moved[0],
                  f"[{lang}] the arrows and Page Down move the caret through the help: {moved}")
            try:
                # Found again in the help's window, as a screen reader reads it.
                window = next(w for w in windows_of_program(t["title"]) or [] if fresh_name(w) == t["help"])
                found = find(window, lambda o: o.get_role() == Atspi.Role.TEXT).get_text_iface()
                # By line start, as Orca asks: this Qt does not answer the newer granularity call.
                line = found.get_text_at_offset(found.get_caret_offset(), Atspi.TextBoundaryType.LINE_START).content
            except GLib.Error as e:
                line = ""
                print(f"[{lang}] the line at the caret could not be read: {e}")
            check(bool(line.strip()), f"[{lang}] the line at the caret reads: {line.strip()!r}")
        keys("Escape")

        pointer_after = subprocess.run(["xdotool", "getmouselocation"], capture_output=True, text=True).stdout
        check(pointer_before == pointer_after, f"[{lang}] the pointer never moved")
    finally:
        for listener, kind in listeners:
            listener.deregister(kind)
        child.terminate()
        try:
            child.wait(10)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
        print(f"[{lang}] announcements:", [a for a, _ in announcements], flush=True)


def main():
    program, work = sys.argv[1], sys.argv[2]
    Atspi.init()
    for lang in ("fr", "en"):
        folder = os.path.join(work, lang)
        os.makedirs(folder, exist_ok=True)
        session(program, folder, lang)


main()
sys.exit(1 if failures else 0)
