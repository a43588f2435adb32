/*
 * Drives a real main window from a test: it opens with scripted dialogs, receives menu triggers
 * and mouse events, and has its state read back as text and numbers. Playing a column runs from
 * play through dropIn to pointAt, which lets pointer events run before the offered token is looked
 * up. Unmet conditions are reported through gtest.
 */
#include "window/fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "window/panel_jeton.h"
#include "window/picture_box.h"

namespace aligno::test {

Window::Window(const QString& dossier, int timerMs) {
    // The raw pointer is taken before the move empties `scripted`; ownership then passes to the
    // window, so `dialogs` must not be used after `pal` is gone.
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    WindowOptions options;
    options.pauseMs = 0;
    options.timerIntervalMs = timerMs;
    options.dossier = dossier;
    pal = std::make_unique<Tpal>(options, std::move(scripted));
    pal->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pal.get()));
}

Window::~Window() {
    // Members are destroyed after this body, so the pending events still run against a live
    // window.
    pal->network.stopPolls();
    pal->hide();
    QCoreApplication::processEvents();
}

bool Window::reachable(QAction* item) const {
    if (!pal->MainMenu1->isEnabled() || !item->isEnabled()) return false;
    // An item directly in neither menu depends only on the bar and on itself.
    for (QMenu* menu : {pal->mencontexte, pal->menoptions})
        if (menu->actions().contains(item)) return menu->menuAction()->isEnabled();
    return true;
}

void Window::clickMenu(QAction* item) {
    ASSERT_TRUE(reachable(item)) << item->text().toStdString() << " cannot be clicked now";
    item->trigger();
}

void Window::pointAt(int column) {
    // Columns are 47 pixels apart: column 4 gives x = 3 * 47 + 20 = 161.
    QTest::mouseMove(pal->Paneljeton, QPoint((column - 1) * 47 + 20, 1));
    QCoreApplication::processEvents();
}

bool Window::dropIn(int column) {
    pointAt(column);
    PictureBox* token = pal->imverte->isVisible() ? pal->imverte : pal->Imrouge;
    if (!token->isVisible()) return false;
    QTest::mouseClick(token, Qt::LeftButton, {}, QPoint(20, 30));
    return true;
}

void Window::clickPrev() {
    ASSERT_TRUE(pal->btncoupprec->isEnabled());
    QTest::mouseClick(pal->btncoupprec, Qt::LeftButton);
}

void Window::clickNext() {
    ASSERT_TRUE(pal->btncoupsuiv->isEnabled());
    QTest::mouseClick(pal->btncoupsuiv, Qt::LeftButton);
}

std::string Window::board() const {
    std::string out;
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 7; ++c)
            out += pal->grille.cell(c, r);
        out += '\n';
    }
    return out;
}

int Window::column() const {
    // Integer division: x from 141 to 187 is column 4.
    return pal->imverte->x() / 47 + 1;
}

ColumnLog::ColumnLog(Tpal& pal, int column) : column_(column), spy_(&pal, &Tpal::cellChanged) {}

std::vector<int> ColumnLog::rows() const {
    return rowsOf(nullptr);
}

std::vector<int> ColumnLog::rowsOf(const char* code) const {
    std::vector<int> out;
    // The signal carries column, row and code in that order; a null code accepts any change in the
    // column.
    for (const QList<QVariant>& change : spy_)
        if (change.at(0).toInt() == column_ && (!code || change.at(2).toString() == QLatin1String(code)))
            out.push_back(change.at(1).toInt());
    return out;
}

void play(Window& w, const std::string& columns) {
    for (char c : columns) {
        ASSERT_TRUE(w.dropIn(c - '0')) << "no token offered before column " << c;
    }
}

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!predicate()) {
        // Tested only after the predicate fails, so a condition that already holds succeeds even
        // with a timeout of 0.
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(1);
    }
    return true;
}

} // namespace aligno::test
