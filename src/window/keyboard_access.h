#pragma once

class QMenuBar;
class QPushButton;
class QWidget;

namespace aligno {

// Every command without a pointer: F10 lights the menu bar's first entry, the arrows and Enter
// taking it on from there; Alt+Left and Alt+Right step
// through the history; the board holds the focus, which comes back to it after a menu or a box.
void reachByKeyboard(QWidget* window, QMenuBar* menuBar, QWidget* board, QPushButton* previous,
                     QPushButton* next);

} // namespace aligno
