#include "window/keyboard_access.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace aligno {

namespace {

// The menu bar lit from the keyboard: Enter, Space or Down opens the lit menu or chooses the lit
// command (the arrows and Escape are the menu bar's own). The focus goes back to the board once the
// menu bar is left, whichever way: a command chosen, Escape, a menu closed.
class MenuBarKeys : public QObject {
  public:
    MenuBarKeys(QMenuBar* menuBar, QWidget* board) : QObject(menuBar), menuBar_(menuBar), board_(board) {
        menuBar->installEventFilter(this);
        for (QMenu* menu : menuBar->findChildren<QMenu*>())
            connect(menu, &QMenu::aboutToHide, this, &MenuBarKeys::later);
        connect(menuBar, &QMenuBar::triggered, this, &MenuBarKeys::later);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusOut) later();
        if (event->type() == QEvent::KeyPress && menuBar_->hasFocus()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            QAction* lit = menuBar_->activeAction();
            const bool opens =
                key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Down;
            if (lit && opens) {
                if (lit->menu()) {
                    menuBar_->setActiveAction(lit);
                } else if (key != Qt::Key_Down) {
                    menuBar_->setActiveAction(nullptr);
                    lit->trigger();
                }
                return true;
            }
        }
        return false;
    }

  private:
    void later() {
        QTimer::singleShot(0, this, [this] {
            if (menuBar_->activeAction() == nullptr &&
                (menuBar_->hasFocus() || QApplication::focusWidget() == nullptr))
                board_->setFocus(Qt::OtherFocusReason);
        });
    }
    QMenuBar* menuBar_;
    QWidget* board_;
};

} // namespace

void reachByKeyboard(QWidget* window, QMenuBar* menuBar, QWidget* board, QPushButton* previous,
                     QPushButton* next) {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(f10, &QShortcut::activated, menuBar, [menuBar] {
        // The first command that can be chosen, lit: the arrows, Enter and Escape take it on.
        for (QAction* item : menuBar->actions())
            if (item->isEnabled() && item->isVisible()) {
                menuBar->setActiveAction(item);
                menuBar->setFocus(Qt::MenuBarFocusReason);
                return;
            }
    });
    new MenuBarKeys(menuBar, board);
    previous->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    next->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // The board takes no pointer input; the keys it is given go on to the window.
    board->setEnabled(true);
    board->setFocusPolicy(Qt::StrongFocus);
    window->setFocusProxy(board);
}

} // namespace aligno
