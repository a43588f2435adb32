#include "window/keyboard_access.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace aligno {

namespace {

// The application's own style, drawn the same, with the menu bar's keyboard navigation on: Enter
// and the arrows act on a lit command.
class MenuBarStyle : public QProxyStyle {
  public:
    MenuBarStyle() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Gives the focus back to the board once the menu bar is left, whichever way: a command chosen,
// Escape, a menu closed.
class FocusKeeper : public QObject {
  public:
    FocusKeeper(QMenuBar* menuBar, QWidget* board) : QObject(menuBar), menuBar_(menuBar), board_(board) {
        menuBar->installEventFilter(this);
        for (QMenu* menu : menuBar->findChildren<QMenu*>())
            connect(menu, &QMenu::aboutToHide, this, &FocusKeeper::later);
        connect(menuBar, &QMenuBar::triggered, this, &FocusKeeper::later);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusOut) later();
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
    auto* style = new MenuBarStyle;
    style->setParent(menuBar);
    menuBar->setStyle(style);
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
    new FocusKeeper(menuBar, board);
    previous->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    next->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // The board takes no pointer input; the keys it is given go on to the window.
    board->setEnabled(true);
    board->setFocusPolicy(Qt::StrongFocus);
    window->setFocusProxy(board);
}

} // namespace aligno
