#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/dialogs.h"
#include "rules/gestion_jeu.h"
#include "support/window.h"
#include "window/board_view.h"
#include "window/picture_box.h"

using namespace aligno;
using namespace aligno::test;

// Two copies play network games for as long as it takes, with random moves, NOUVELLE PARTIE
// chosen at random moments on both sides, and random leaves and re-joins: at no moment may both
// copies wait for each other.
namespace {

#ifdef ALIGNO_CHECKED_BUILD
constexpr int gamesWanted = 40;
#else
constexpr int gamesWanted = 200;
#endif

// A person who types the same pseudo at every prompt and says yes to everything.
class Person final : public Dialogs {
  public:
    explicit Person(QString pseudo) : pseudo_(std::move(pseudo)) {}
    QString inputBox(const QString&, const QString&, const QString&, int = 255) override { return pseudo_; }
    void showMessage(const QString& text) override { messages.push_back(text); }
    bool confirmation(const QString&, Preferred = Preferred::oui) override { return true; }
    std::vector<QString> messages;

  private:
    QString pseudo_;
};

// Members are destroyed in reverse order, so ui, which is built on *pal, goes before the window it
// refers to.
struct Copy {
    std::unique_ptr<Tpal> pal;
    std::unique_ptr<Ui> ui;
    Person* person = nullptr;
    // Passes still to sit out before the next action; act counts it down, and not while the copy
    // is busy.
    int delay = 0;
};

bool offers(const Ui& p) {
    return p.imverte->isVisible() || p.Imrouge->isVisible();
}

bool waits(const Ui& p) {
    return p.network.TimerRezo->isActive();
}

// The text serves as trace and as change detector: a change in something not listed here does not
// restart the stuck clock.
std::string describe(const Ui& p) {
    char out[160];
    std::snprintf(out, sizeof out,
                  "mode %s phase %d to move %d colour %d line %d moves %d offers %d waiting %d",
                  p.isNetwork() ? "reseau" : "monoposte", p.state.etat, p.state.joueur, p.state.macouleur,
                  p.network.ligneInscrite, nbcoups(p.state), offers(p), waits(p));
    return out;
}

std::string playersFile(const QString& dossier) {
    QFile f(dossier + QStringLiteral("/Alignoconnectes.txt"));
    if (!f.open(QIODevice::ReadOnly)) return "(none)";
    return "\"" + f.readAll().replace("\r\n", "|").toStdString() + "\"";
}

} // namespace

TEST(NetworkSoak, ManyGamesWithRandomTimingsNeverLeaveBothCopiesWaiting) {
    QTemporaryDir dir;
    // ALIGNO_SOAK_SEED=N runs the soak with the random choices of that seed.
    const char* seedText = std::getenv("ALIGNO_SOAK_SEED");
    const quint32 seed = seedText ? static_cast<quint32>(std::strtoul(seedText, nullptr, 10)) : 20261222u;
    QRandomGenerator rng(seed);
    // The last states of both copies with when each came (ms from the start): what a stuck state is
    // printed with, beside the seed, to replay and read it.
    std::deque<std::string> timeline;
    if (std::getenv("ALIGNO_SOAK_TRACE")) std::setvbuf(stdout, nullptr, _IONBF, 0);
    WindowOptions options = testOptions(dir.path(), 2);
    // No wait at all in the steps of a fall: one pass of the events each.
    options.pauseMs = -1;
    Copy copies[2];
    const char* pseudos[] = {"Alice", "Bob"};
    for (int i = 0; i < 2; ++i) {
        auto person = std::make_unique<Person>(QString::fromLatin1(pseudos[i]));
        copies[i].person = person.get();
        copies[i].pal = std::make_unique<Tpal>(options, std::move(person));
        copies[i].ui = std::make_unique<Ui>(*copies[i].pal);
        copies[i].pal->move(420 * i, 0);
        copies[i].pal->show();
    }
    int games = 0;
    int stuck = 0;
    int leaves = 0;
    Phase before[2] = {Phase::noGame, Phase::noGame};
    QElapsedTimer still;
    still.start();
    std::string progress;
    QElapsedTimer total;
    total.start();

    const auto act = [&](Copy& c) {
        Ui& p = *c.ui;
        if (p.busy()) return;
        if (c.delay > 0) {
            --c.delay;
            return;
        }
        if (p.isSingleStation()) {
            if (rng.bounded(3) == 0) p.menreseau->trigger();
            c.delay = static_cast<int>(rng.bounded(10));
        } else if (offers(p)) {
            int column = 0;
            do
                column = 1 + static_cast<int>(rng.bounded(7));
            while (p.grille.cell(column, 1) != " ");
            p.window.PaneljetonMouseMove((column - 1) * BoardView::DefaultColWidth);
            p.window.ImrougeClick();
            c.delay = static_cast<int>(rng.bounded(4));
        } else if (p.state.etat == Phase::gameOver && p.mengo->isEnabled()) {
            if (rng.bounded(12) == 0 && p.choosable(p.menmonoposte)) {
                ++leaves;
                p.menmonoposte->trigger();
            } else {
                p.mengo->trigger();
            }
            // Sometimes at once, sometimes after the other copy's ticks.
            c.delay = static_cast<int>(rng.bounded(3)) == 0 ? 0 : static_cast<int>(rng.bounded(15));
        } else if (waits(p) && rng.bounded(400) == 0) {
            ++leaves;
            p.menmonoposte->trigger();
        }
    };

    while (games < gamesWanted && total.elapsed() < 600000) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
        for (Copy& c : copies)
            act(c);
        for (int i = 0; i < 2; ++i) {
            const Ui& p = *copies[i].ui;
            if (i == 0 && p.isNetwork() && before[0] != Phase::gameOver && p.state.etat == Phase::gameOver)
                ++games;
            before[i] = p.state.etat;
        }
        const std::string now = describe(*copies[0].ui) + " | " + describe(*copies[1].ui);
        if (std::getenv("ALIGNO_SOAK_TRACE") && now != progress) std::printf("%s\n", now.c_str());
        if (now != progress) {
            timeline.push_back(std::to_string(total.elapsed()) + " ms: " + now);
            if (timeline.size() > 40) timeline.pop_front();
            progress = now;
            still.restart();
            continue;
        }
        // Nothing moved for a long time, and neither person can do anything but wait.
        const auto canAct = [&](const Ui& p) {
            return p.isSingleStation() || offers(p) ||
                   (p.state.etat == Phase::gameOver && p.mengo->isEnabled());
        };
        if (still.elapsed() > 3000 && !canAct(*copies[0].ui) && !canAct(*copies[1].ui)) {
            ++stuck;
            std::printf("stuck: %s\nseed %u (ALIGNO_SOAK_SEED=%u replays its choices), after %d games, "
                        "at %lld ms; players file: %s; the states before it:\n",
                        now.c_str(), seed, seed, games, static_cast<long long>(total.elapsed()),
                        playersFile(dir.path()).c_str());
            for (const std::string& t : timeline)
                std::printf("  %s\n", t.c_str());
            for (Copy& c : copies)
                c.pal->menmonoposteClick(c.ui->menmonoposte);
            still.restart();
        }
    }
    for (Copy& c : copies)
        c.ui->network.stopPolls();
    std::printf("seed %u: network games played: %d, leaves: %d, stuck states: %d, %.1f s\n", seed, games,
                leaves, stuck, static_cast<double>(total.elapsed()) / 1000.0);
    RecordProperty("games", games);
    RecordProperty("stuck", stuck);
    EXPECT_GE(games, gamesWanted);
    EXPECT_EQ(stuck, 0);
}
