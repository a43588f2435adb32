#include "window/keyboard_access.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QStyleFactory>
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
                if (!lit->isEnabled()) return true;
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

// With a screen reader, the arrows stop on a menu or a command that cannot be chosen now, which
// is then said as such, rather than passing over it in silence. Without one, nothing changes.
class DisabledReachable : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

class MenusForScreenReaders : public QObject, public QAccessible::ActivationObserver {
  public:
    explicit MenusForScreenReaders(QMenuBar* menuBar) : QObject(menuBar), menuBar_(menuBar) {
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive()) accessibilityActiveChanged(true);
    }
    ~MenusForScreenReaders() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override {
        if (!active || style_) return;
        style_ = new DisabledReachable(QStyleFactory::create(QApplication::style()->name()));
        style_->setParent(this);
        menuBar_->setStyle(style_);
        for (QMenu* menu : menuBar_->findChildren<QMenu*>())
            menu->setStyle(style_);
        for (QMenu* menu : menuBar_->window()->findChildren<QMenu*>())
            menu->setStyle(style_);
    }

  private:
    QMenuBar* menuBar_;
    QProxyStyle* style_ = nullptr;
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
    new MenusForScreenReaders(menuBar);
    previous->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    next->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // The board takes no pointer input; the keys it is given go on to the window.
    board->setEnabled(true);
    board->setFocusPolicy(Qt::StrongFocus);
    window->setFocusProxy(board);
}

} // namespace aligno
