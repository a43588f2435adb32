/*
 * Drives a real main window the way a person would and reads back what it shows. A window is built
 * with scripted boxes, its controls are looked up by name, and only then is it shown and waited
 * for. Menu clicks first check that the item could be reached. A drop aims the pointer, waits for
 * the token to follow, clicks it and lets the fall end. The pointer is shared by the windows of a
 * test, so each one moves it away on closing.
 */
#include "support/window.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "rules/history.h"
#include "window/analysis_view.h"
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

WindowOptions fallingOptions(const QString& dossier, int timerMs) {
    WindowOptions options = testOptions(dossier, timerMs);
    options.pauseMs = 1;
    return options;
}

namespace {

// The raw pointer is taken before the move, which leaves `scripted` null; the window owns the
// boxes from then on, so `dialogs` must not be used after it.
std::unique_ptr<Tpal> openWindow(const WindowOptions& options, ScriptedDialogs*& dialogs) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    return std::make_unique<Tpal>(options, std::move(scripted));
}

} // namespace

// The cast is to a reference: a partner that is no NetworkPlay throws std::bad_cast here instead
// of leaving a null behind.
Ui::Ui(Tpal& w)
    : window(w), game(w.game()), state(w.game().state()), grille(w.game().grille()),
      network(dynamic_cast<NetworkPlay&>(w.partner())), opponent(w.opponent()) {
    // The type searched for comes from each pointer's own declaration, so a control with the right
    // name but another class counts as missing. It is reported and its pointer stays null.
    forEachControl([&w](auto*& control, const QString& name) {
        using Control = std::remove_reference_t<decltype(*control)>;
        control = w.findChild<Control*>(name);
        if (!control) ADD_FAILURE() << "the window has no control named " << name.toStdString();
    });
}

// Relies on the order of the members: `dialogs` is set to nullptr before openWindow fills it, and
// `ui` needs `pal` to exist.
Window::Window(const WindowOptions& options, QPoint at)
    : pal(openWindow(options, dialogs)), ui(*pal), menuHeight(ui.MainMenu1->sizeHint().height()) {
    // The pointer is moved on the screen: the window must be where the moves are aimed.
    pal->move(at);
    pal->show();
    exposed = QTest::qWaitForWindowExposed(pal.get());
    if (!exposed) reportProblem(QStringLiteral("the window was never exposed"));
}

Window::~Window() {
    pal->partner().stop();
    pal->hide();
    // The pointer outlives the window: left over its panel, a window opened later at the same place
    // would receive no move when the test points there again.
    QCursor::setPos(outsideEveryWindow);
    // Delivers the events still waiting while the window exists to receive them.
    QCoreApplication::processEvents();
    if (dialogs->pending())
        reportProblem(QStringLiteral("%1 scripted answer(s) left unused").arg(dialogs->unused()));
}

// Climbs from the item to the bar: an entry of a submenu needs its menu enabled, then that menu's
// own action reachable, and so on. An item shown nowhere is out of reach.
bool Window::reachable(QAction* item) const {
    if (!item->isEnabled() || !item->isVisible()) return false;
    // Through any of the places it is shown in: the menu bar itself, or a menu opened from one.
    for (const QObject* place : item->associatedObjects()) {
        if (place == ui.MainMenu1) {
            if (ui.MainMenu1->isEnabled()) return true;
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

int Window::columnWidth() const {
    return ui.grilleVue->cellRect(2, 1).x() - ui.grilleVue->cellRect(1, 1).x();
}

// The board's x is used as the panel's, so both must share their left edge.
void Window::pointAt(int column) {
    const QRect cell = ui.grilleVue->cellRect(column, 1);
    QTest::mouseMove(ui.Paneljeton, QPoint(cell.x() + cell.width() / 2, 1));
    QCoreApplication::processEvents();
}

// With a menu bar 25 high and a scale of 2, this gives 730 by 1040.
QSize Window::sizeAt(double scale) const {
    return {qRound(365 * scale), qRound((476 + 19 + menuHeight) * scale)};
}

void Window::resizeTo(QSize size) {
    pal->resize(size);
    waitUntil([&] { return pal->size() == size; });
    QCoreApplication::processEvents();
}

bool Window::offers() const {
    return ui.imverte->isVisible() || ui.Imrouge->isVisible();
}

// True means that the token was clicked, not that the game accepted the move. False means that no
// token was shown or that it never came over the column.
bool Window::dropIn(int column) {
    PictureBox* token = ui.imverte->isVisible() ? ui.imverte : ui.Imrouge;
    if (!token->isVisible()) return false;
    pointAt(column);
    // On X the pointer's move comes back from the server a moment later.
    if (!waitUntil([&] { return this->column() == column; })) return false;
    QTest::mouseClick(token, Qt::LeftButton, {}, QPoint(token->width() / 2, token->height() / 3));
    settle(*this);
    return true;
}

void Window::clickPrev() {
    ASSERT_TRUE(ui.btncoupprec->isEnabled());
    QTest::mouseClick(ui.btncoupprec, Qt::LeftButton);
}

void Window::clickNext() {
    ASSERT_TRUE(ui.btncoupsuiv->isEnabled());
    QTest::mouseClick(ui.btncoupsuiv, Qt::LeftButton);
}

std::string Window::board() const {
    std::string out;
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 7; ++c)
            out += ui.grille.cell(c, r);
        out += '\n';
    }
    return out;
}

// Reads the green token's place even on red's turn, so the hidden one has to follow the pointer
// too. Gives 0 when it stands exactly over no column.
int Window::column() const {
    for (int c = 1; c <= 7; ++c)
        if (ui.grilleVue->cellRect(c, 1).x() == ui.imverte->x()) return c;
    return 0;
}

ColumnLog::ColumnLog(const Ui& ui, int column) : column_(column), spy_(ui.grilleVue, &BoardView::fallShown) {}

void settle(const Window& w) {
    if (!waitUntil([&] { return !w.ui.fallInProgress(); })) ADD_FAILURE() << "a token is still falling";
}

std::vector<int> ColumnLog::rows() const {
    return rowsOf(nullptr);
}

// The signal's arguments are the column, the row and the code, in that order; a null `code` keeps
// every row.
std::vector<int> ColumnLog::rowsOf(const char* code) const {
    std::vector<int> out;
    for (const QList<QVariant>& change : spy_)
        if (change.at(0).toInt() == column_ && (!code || change.at(2).toString() == QLatin1String(code)))
            out.push_back(change.at(1).toInt());
    return out;
}

void expectGreenOpeningIn(const Window& w, const ColumnLog& log, int column) {
    const Ui& p = w.ui;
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

// A refused drop ends this function but not the calling test, as the assertion only returns from
// here.
void play(Window& w, const std::string& columns) {
    for (char c : columns) {
        ASSERT_TRUE(w.dropIn(c - '0')) << "no token offered before column " << c;
    }
}

} // namespace aligno::test
