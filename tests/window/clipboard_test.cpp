// The game shown copied as its columns' digits, and such a line pasted to set up its position.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "rules/notation.h"
#include "support/game_history.h"
#include "support/window.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Copies games out of a window and pastes lines of column digits into one, through the system
// clipboard and the Ctrl+C and Ctrl+V keys. The checks rest on seen(), which turns a window's
// visible state and its game record into text: two windows can then be compared with each other,
// or one with itself before and after a paste. Answers to the boxes a paste may open are queued in
// the window's dialogs before the key is sent.
QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

// Everything a person sees of a window and what it holds of the game, as text; the scores left out
// when `scores` is false.
std::string seen(const Window& w, bool scores = true) {
    const Ui& p = w.ui;
    std::string out = w.board();
    // The whole history goes in, including moves after the position shown, so a paste that lost
    // them would be noticed even with the board unchanged.
    for (const std::string& entry : p.state.listejeu)
        out += entry + "\n";
    const auto line = [&](const char* what, const QString& value) {
        out += std::string(what) + " " + value.toStdString() + "\n";
    };
    line("etat", QString::number(p.state.etat));
    line("joueur", QString::number(p.state.joueur));
    line("poscoup", QString::number(p.state.poscoup));
    line("coups", QString::number(p.state.nbcoupsV) + "/" + QString::number(p.state.nbcoupsR));
    line("jetons", p.labelnbjetonsV->text() + "/" + p.labelnbjetonsR->text());
    // Scores can be left out because a pasted win scores nothing while the same game played does,
    // so the two windows rightly differ there.
    if (scores) line("scores", p.scoreV->text() + "/" + p.scoreR->text());
    line("panneau", p.Paneljeton->caption());
    line("mengo", p.mengo->text());
    // Each flag is written as 0 or 1, green first: "10" means that the green token alone is on
    // offer.
    line("offerts", QString::number(p.imverte->isVisible()) + QString::number(p.Imrouge->isVisible()));
    line("historique",
         QString::number(p.btncoupprec->isEnabled()) + QString::number(p.btncoupsuiv->isEnabled()));
    return out;
}

struct Clipboard : ::testing::Test {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;

    Clipboard() { QTest::mouseMove(p.Paneljeton, QPoint(2, 70)); }
    void copy() { QTest::keyClick(&p.window, Qt::Key_C, Qt::ControlModifier); }
    // The clipboard must be filled before the key is sent, as the paste reads it then. This
    // replaces whatever an earlier copy() left there.
    void paste(const QString& line) {
        clipboard().setText(line);
        QTest::keyClick(&p.window, Qt::Key_V, Qt::ControlModifier);
    }
};

struct Played {
    const char* name;
    const char* columns;
    bool redStarts;
};

const Played played[] = {
    {"a short game", "4453", false},
    {"red starting", "4453", true},
    {"a win", "1212121", false},
    {"a draw", drawnGame, false},
};

} // namespace

TEST(ClipboardGames, APastedGameIsTheGamePlayed) {
    QTemporaryDir dir;
    for (const Played& g : played) {
        SCOPED_TRACE(g.name);
        Window pasted{testOptions(dir.path())};
        Window other{testOptions(dir.path()), QPoint(420, 0)};
        QTest::mouseMove(other.ui.Paneljeton, QPoint(2, 70));
        // The digits do not say who starts, so both windows get the same starting colour before
        // anything is played or pasted.
        for (Window* x : {&pasted, &other})
            if (g.redStarts) x->clickMenu(x->ui.menrougesdab);
        other.clickMenu(other.ui.mengo);
        play(other, g.columns);
        // The newline at the end, as a line copied from a text file may carry, must not make the
        // game invalid.
        clipboard().setText(QString::fromLatin1(g.columns) + "\n");
        // COMMENCER is never chosen in this window: the paste itself has to start the game.
        QTest::keyClick(pasted.pal.get(), Qt::Key_V, Qt::ControlModifier);
        // The same game, but set up rather than played: it scores nothing, even won.
        EXPECT_EQ(seen(pasted, false), seen(other, false));
        const auto scores = [](const Window& x) { return x.ui.scoreV->text() + "/" + x.ui.scoreR->text(); };
        EXPECT_EQ(scores(pasted), "0/0");
        // Steps through the history show the same positions too.
        if (other.ui.btncoupprec->isEnabled()) {
            // Both windows step back together, which shows that the pasted history holds the same
            // earlier positions and not just the same final board.
            pasted.clickPrev();
            other.clickPrev();
            EXPECT_EQ(seen(pasted, false), seen(other, false));
        }
        // Played on from there to a win, still no score.
        if (pasted.ui.state.etat == Phase::gameOver) {
            // Going forward arrives on the finished position once more, and showing its outcome
            // again must not count a point.
            pasted.clickNext();
            EXPECT_EQ(scores(pasted), "0/0");
        }
    }
}

TEST_F(Clipboard, APastedGameReplacesAFinishedOneAsNouvellePartieThenCommencerWould) {
    w.clickMenu(p.mengo);
    play(w, "1212121");
    ASSERT_EQ(p.state.etat, Phase::gameOver);
    paste("4453");
    // The point won in the game played before stays: the paste neither resets the score nor adds
    // to it.
    EXPECT_EQ(p.scoreV->text(), "1");
    // The other colour starts the next game.
    EXPECT_EQ(p.grille.cell(4, 6), "R");
    EXPECT_EQ(movesOf(p.state.listejeu, p.state.poscoup), "4453");
}

TEST_F(Clipboard, CopyGivesTheColumnsUpToThePositionShown) {
    w.clickMenu(p.mengo);
    play(w, "44535");
    copy();
    EXPECT_EQ(clipboard().text(), "44535");
    // Two steps back from move 5 show move 3, so the copy must stop at "445" although the history
    // still holds all five moves.
    w.clickPrev();
    w.clickPrev();
    copy();
    EXPECT_EQ(clipboard().text(), "445");
    Window other{testOptions(dir.path()), QPoint(420, 0)};
    // Pasting into a new window closes the circle: the copied digits alone rebuild the position
    // shown in the first.
    QTest::keyClick(&other.ui.window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(other.board(), w.board());
}

struct Bad {
    const char* line;
    const char* message;
};

// A column has six rows, so the seventh 1 has no room. In "12121212" green aligns four at move 7,
// so the eighth digit comes after the end of the game.
const Bad bad[] = {
    {"4453x",
     "Cette ligne n'est pas une partie : « x » n'est pas une colonne ; seuls les chiffres de 1 à 7 le sont."},
    {"44é3",
     "Cette ligne n'est pas une partie : « é » n'est pas une colonne ; seuls les chiffres de 1 à 7 le sont."},
    {"1111111", "Cette ligne n'est pas une partie : au coup 7, la colonne 1 est déjà pleine."},
    {"12121212",
     "Cette ligne n'est pas une partie : elle continue après le coup 7, qui aligne quatre jetons."},
    {"  ",
     "Le presse-papiers ne contient pas de partie : il faut une ligne de chiffres de 1 à 7, la colonne de "
     "chaque coup, par exemple 4453."},
};

TEST_F(Clipboard, ALineThatIsNotAGameIsRefusedWithNoChange) {
    w.clickMenu(p.mengo);
    play(w, "4453");
    // One step back leaves a later move in the history and makes both history buttons matter, so a
    // refused paste that disturbed either would change seen().
    w.clickPrev();
    const std::string before = seen(w);
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.line);
        // Queued anew for each line, because every refused paste opens its own message box.
        w.dialogs->acknowledge();
        paste(QString::fromUtf8(b.line));
        // Stops the test here if no message came, since back() on an empty list is undefined.
        ASSERT_FALSE(w.dialogs->messages().empty());
        EXPECT_EQ(w.dialogs->messages().back(), QString::fromUtf8(b.message));
        EXPECT_EQ(seen(w), before);
    }
}

TEST_F(Clipboard, PastingDuringAGameAsksFirstAndNonChangesNothing) {
    w.clickMenu(p.mengo);
    play(w, "4453");
    const std::string before = seen(w);
    // With the answer no, the game in progress must stay exactly as it was; the same line pasted
    // after a yes then replaces it.
    w.dialogs->answerNo();
    paste("777");
    EXPECT_EQ(seen(w), before);
    w.dialogs->answerYes();
    paste("777");
    EXPECT_EQ(movesOf(p.state.listejeu, p.state.poscoup), "777");
}

TEST_F(Clipboard, NothingInNetworkPlay) {
    w.dialogs->typeText(QStringLiteral("Vert"));
    w.clickMenu(p.menreseau);
    const std::string before = seen(w);
    paste("4453");
    EXPECT_EQ(seen(w), before);
    // A known text goes in first, so finding it again after the copy shows that nothing was
    // written over it.
    clipboard().setText("rien");
    copy();
    EXPECT_EQ(clipboard().text(), "rien");
}
