// What the status line tells of the partner in network play, in each language the window speaks:
// whose turn it is, that a move went out, a partner's NOUVELLE PARTIE; and a refused pseudo said.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <string>

#include "support/shared_folder.h"
#include "support/two_windows.h"
#include "support/window.h"
#include "window/application.h"

using namespace aligno;
using namespace aligno::test;

namespace {

struct Words {
    const char* language;
    const char* hint; // the status line outside network play
    const char* ownTurn;
    const char* aliceToMove;
    const char* bobToMoveAfterOurs;
    const char* bobPreparedTheNextGame;
    const char* firstMoveOfTheNextGame; // on the starter, before the partner's NOUVELLE PARTIE
    const char* pseudoTaken;
    const char* silencePrefix;
};

const Words french{
    "fr",
    "Déplacez la souris au-dessus de la grille, puis cliquez sur le jeton",
    "À vous de jouer",
    "Au tour de Alice",
    "Au tour de Bob · coup envoyé",
    "Bob a préparé la partie suivante : NOUVELLE PARTIE pour la jouer",
    "Au tour de Alice · coup envoyé · Alice le recevra après avoir choisi NOUVELLE PARTIE",
    "Ce pseudo est déjà pris par le joueur en attente",
    " · dernier signe de vie de ",
};

const Words english{
    "en",
    "Move the mouse over the grid, then click the token",
    "Your turn",
    "Alice's turn",
    "Bob's turn · move sent",
    "Bob has set up the next game: NEW GAME to play it",
    "Alice's turn · move sent · Alice gets it after choosing NEW GAME",
    "This nickname is already taken by the waiting player",
    " · last sign of life from ",
};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

struct StatusLine : ::testing::TestWithParam<const Words*>, SharedFolder {
    const Words& say = *GetParam();
    // Created after the language, so that the windows speak it from the start.
    std::unique_ptr<Window> green;
    std::unique_ptr<Window> red;
    StatusLine() {
        installLanguage(QString::fromLatin1(say.language));
        green = std::make_unique<Window>(dir.path());
        red = std::make_unique<Window>(dir.path());
    }
    ~StatusLine() override {
        green.reset();
        red.reset();
        installLanguage(QStringLiteral("fr"));
    }

    // What the status line says, without a partner's late sign of life, which a busy machine may
    // bring to either window at any moment.
    static QString status(const Window& w) {
        const QString said = w.ui.labelstatut->text();
        const qsizetype late = said.indexOf(text(GetParam()->silencePrefix));
        return late < 0 ? said : said.left(late);
    }

    // One move of `mover`, received by `other`.
    static void move(Window& mover, Window& other, int column) {
        ASSERT_TRUE(waitUntil([&] { return mover.offers(); }));
        const auto before = nbcoups(other.ui.state);
        ASSERT_TRUE(mover.dropIn(column));
        ASSERT_TRUE(waitUntil([&] { return nbcoups(other.ui.state) == before + 1; }));
    }
};

std::string name(const ::testing::TestParamInfo<const Words*>& info) {
    return info.param->language;
}

} // namespace

TEST_P(StatusLine, SaysWhoseTurnItIsAndThatTheMoveWentOut) {
    green->pal->move(0, 0);
    red->pal->move(420, 0);
    EXPECT_EQ(green->ui.labelstatut->text(), text(say.hint));
    ASSERT_TRUE(pairUp(*green, *red));
    EXPECT_EQ(status(*green), text(say.ownTurn));
    ASSERT_TRUE(waitUntil([&] { return status(*red) == text(say.aliceToMove); }))
        << status(*red).toStdString();

    move(*green, *red, 4);
    EXPECT_EQ(status(*green), text(say.bobToMoveAfterOurs));
    EXPECT_EQ(status(*red), text(say.ownTurn));
    move(*red, *green, 4);
    EXPECT_EQ(status(*green), text(say.ownTurn));

    // Back in single-station play, the hint again.
    green->dialogs->acknowledge();
    red->dialogs->answerYes();
    red->pal->close();
    ASSERT_TRUE(waitUntil([&] { return green->ui.isSingleStation(); }));
    EXPECT_EQ(green->ui.labelstatut->text(), text(say.hint));
}

// Alice's win ends the first game; Bob starts the next one, and the files show it to Alice at once.
TEST_P(StatusLine, PartnersNewGameIsSaidOnTheOtherSideAndTheStarterKnowsItsMoveWaits) {
    green->pal->move(0, 0);
    red->pal->move(420, 0);
    ASSERT_TRUE(pairUp(*green, *red));
    for (int i = 0; i < 3; ++i) {
        move(*green, *red, 1);
        move(*red, *green, 2);
    }
    move(*green, *red, 1);
    ASSERT_EQ(green->ui.state.etat, Phase::gameOver);
    ASSERT_EQ(red->ui.state.etat, Phase::gameOver);
    ASSERT_TRUE(waitUntil([&] { return bytes("AlignoJeu.txt").endsWith("fini\r\n"); }));
    EXPECT_NE(status(*green), text(say.bobPreparedTheNextGame));

    red->clickMenu(red->ui.mengo);
    ASSERT_TRUE(waitUntil([&] { return status(*green) == text(say.bobPreparedTheNextGame); }))
        << status(*green).toStdString();
    // The seed's caption stays where it is.
    EXPECT_EQ(green->ui.state.etat, Phase::gameOver);

    ASSERT_TRUE(waitUntil([&] { return red->offers(); }));
    ASSERT_TRUE(red->dropIn(4));
    EXPECT_EQ(status(*red), text(say.firstMoveOfTheNextGame));
    EXPECT_EQ(status(*green), text(say.bobPreparedTheNextGame));

    green->clickMenu(green->ui.mengo);
    ASSERT_TRUE(waitUntil([&] { return nbcoups(green->ui.state) == 1; }));
    EXPECT_EQ(status(*green), text(say.ownTurn));
    move(*green, *red, 4);
    EXPECT_EQ(status(*red), text(say.ownTurn));
    EXPECT_EQ(status(*green), text(say.bobToMoveAfterOurs));
}

TEST_P(StatusLine, APseudoTakenByTheWaitingPlayerIsRefusedWithItsReason) {
    green->dialogs->typeText("Alice");
    green->clickMenu(green->ui.menreseau);
    red->dialogs->typeText("Alice");
    red->dialogs->acknowledge();
    red->dialogs->cancelInput();
    red->clickMenu(red->ui.menreseau);
    const auto& shown = red->dialogs->shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, text(say.pseudoTaken));
    EXPECT_EQ(shown[2].text, shown[0].text);
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
    EXPECT_TRUE(red->ui.isSingleStation());
}

INSTANTIATE_TEST_SUITE_P(Speaks, StatusLine, ::testing::Values(&french, &english), name);
