#include "support/window.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "rules/history.h"
#include "window/board_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno::test {

namespace {

const QPoint outsideEveryWindow(-100, -100);

} // namespace

WindowOptions testOptions(const QString& dossier, int timerMs) {
    WindowOptions options;
    options.pauseMs = 0;
    options.timerIntervalMs = timerMs;
    options.computerDelayMs = 0;
    options.computerSeed = 12;
    options.dossier = dossier;
    options.leaveCheckMs = 0;
    return options;
}

Window::Window(const WindowOptions& options, QPoint at) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    pal = std::make_unique<Tpal>(options, std::move(scripted));
    // The pointer is moved on the screen: the window must be where the moves are aimed.
    pal->move(at);
    pal->show();
    exposed = QTest::qWaitForWindowExposed(pal.get());
    if (!exposed) reportProblem(QStringLiteral("the window was never exposed"));
}

Window::~Window() {
    pal->network.stopPolls();
    pal->hide();
    // The pointer outlives the window: left over its panel, a window opened later at the same place
    // would receive no move when the test points there again.
    QCursor::setPos(outsideEveryWindow);
    QCoreApplication::processEvents();
    if (dialogs->pending())
        reportProblem(QStringLiteral("%1 scripted answer(s) left unused").arg(dialogs->unused()));
}

bool Window::reachable(QAction* item) const {
    if (!item->isEnabled() || !item->isVisible()) return false;
    // Through any of the places it is shown in: the menu bar itself, or a menu opened from one.
    for (const QObject* place : item->associatedObjects()) {
        if (place == pal->MainMenu1) {
            if (pal->MainMenu1->isEnabled()) return true;
        } else if (const auto* menu = qobject_cast<const QMenu*>(place)) {
            if (menu->isEnabled() && reachable(menu->menuAction())) return true;
        }
    }
    return false;
}

void Window::clickMenu(QAction* item) {
    ASSERT_TRUE(reachable(item)) << item->text().toStdString() << " cannot be clicked now";
    item->trigger();
}

void Window::pointAt(int column) {
    QTest::mouseMove(pal->Paneljeton, QPoint((column - 1) * BoardView::DefaultColWidth + 20, 1));
    QCoreApplication::processEvents();
}

bool Window::offers() const {
    return pal->imverte->isVisible() || pal->Imrouge->isVisible();
}

bool Window::dropIn(int column) {
    PictureBox* token = pal->imverte->isVisible() ? pal->imverte : pal->Imrouge;
    if (!token->isVisible()) return false;
    const int left = (column - 1) * BoardView::DefaultColWidth;
    pointAt(column);
    // On X the pointer's move comes back from the server a moment later.
    if (!waitUntil([&] { return token->x() == left; })) return false;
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
    return pal->imverte->x() / BoardView::DefaultColWidth + 1;
}

ColumnLog::ColumnLog(Tpal& pal, int column) : column_(column), spy_(&pal, &Tpal::cellChanged) {}

std::vector<int> ColumnLog::rows() const {
    return rowsOf(nullptr);
}

std::vector<int> ColumnLog::rowsOf(const char* code) const {
    std::vector<int> out;
    for (const QList<QVariant>& change : spy_)
        if (change.at(0).toInt() == column_ && (!code || change.at(2).toString() == QLatin1String(code)))
            out.push_back(change.at(1).toInt());
    return out;
}

void expectGreenOpeningIn(const Window& w, const ColumnLog& log, int column) {
    const Tpal& p = *w.pal;
    EXPECT_EQ(log.rowsOf("V"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(p.grille.cell(column, 6), "V");
    EXPECT_EQ(p.state.poscoup, 1);
    EXPECT_EQ(p.state.nbcoupsV, 1);
    EXPECT_EQ(p.state.nbcoupsR, 0);
    EXPECT_EQ(p.state.joueur, Colour::red);
    EXPECT_TRUE(p.Imrouge->isVisible());
    EXPECT_EQ(p.labelnbjetonsV->text(), "1");
    ASSERT_EQ(p.state.listejeu.size(), 1u);
    EXPECT_EQ(p.state.listejeu[0][cellIndex(column, 6)], 'V');
}

void play(Window& w, const std::string& columns) {
    for (char c : columns) {
        ASSERT_TRUE(w.dropIn(c - '0')) << "no token offered before column " << c;
    }
}

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The loop sleeps until an event comes; this tick bounds the sleep so that the deadline is seen.
    QTimer tick;
    tick.start(10);
    while (!predicate()) {
        if (elapsed.hasExpired(timeoutMs)) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace aligno::test
