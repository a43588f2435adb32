#include "window/keyboard_access.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>

namespace aligno {

namespace {

// The application's own style, with the menu bar reached by Alt as on the desktops that do so.
class MenuBarStyle : public QProxyStyle {
  public:
    MenuBarStyle() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Alt pressed and released alone, as the menu bar watches for them on its window.
void pressAlt(QWidget* window) {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(window, &override);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

} // namespace

void reachByKeyboard(QWidget* window, QMenuBar* menuBar, QWidget* board, QPushButton* previous,
                     QPushButton* next) {
    auto* style = new MenuBarStyle;
    style->setParent(menuBar);
    menuBar->setStyle(style);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(f10, &QShortcut::activated, menuBar, [window, menuBar] {
        if (menuBar->activeAction() == nullptr) pressAlt(window);
    });
    previous->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    next->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // The board takes no pointer input; the keys it is given go on to the window.
    board->setEnabled(true);
    board->setFocusPolicy(Qt::StrongFocus);
    window->setFocusProxy(board);
}

} // namespace aligno
