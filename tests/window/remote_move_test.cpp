/*
 * Plays the opponent's side of a network game by writing the shared files and running the poll by
 * hand, then checks what this copy does with them. The fixture joins as red; green's moves enter
 * through the game file, red's through a drop on the board, which this copy adds to the same file.
 * That file holds one snapshot of the board per move, so a new move is one snapshot more. A valid
 * one reaches the board, a file without news is left alone, and a malformed one, refused at two
 * polls, ends network play with a message.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/string_list.h"
#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "support/game_history.h"
#include "support/shared_folder.h"
#include "support/window.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;
using aligno::test::lines;

namespace {

// One copy that joined a waiting "Alice" as red; green (the other copy, played by the test
// through the files) is to move. The poll is run by calling the timer's handler.
struct RemoteMove : ::testing::Test, SharedFolder {
    // dir belongs to the SharedFolder base, built before the members, so the folder exists when
    // the window opens; p refers into w and has to follow it.
    Window w{fallingOptions(dir.path(), 1000000)};
    Ui& p = w.ui;

    // Overwrites the players file with one waiting player, so that RESEAU joins as red. The
    // malformed-files test calls it again after a game has ended. A failed ASSERT returns from
    // this function alone; during SetUp it also keeps the test body from running.
    void join() {
        writeFile("Alignoconnectes.txt", "Alice\r\n");
        w.dialogs->typeText("Bob");
        w.clickMenu(p.menreseau);
        ASSERT_EQ(p.state.etat, Phase::inPlay);
        ASSERT_EQ(p.state.macouleur, Colour::red);
        ASSERT_TRUE(p.network.Timerjeurezo->isActive());
    }
    void SetUp() override { join(); }
    void poll() {
        p.network.TimerjeurezoTimer();
        settle(w);
    }
    // Plays a game given by its columns: green's moves come through the game file and the poll,
    // this copy's (red) through the pointer, each written to the file as it is played.
    void playGame(const std::string& columns) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The file carries the whole game so far, not just the last move: for "222223", i = 2
            // writes the snapshots after moves 1, 2 and 3. Even i is green and odd i red, so i = 5
            // is red's drop in column 3.
            const std::vector<std::string> history = historyOf(columns.substr(0, i + 1));
            if (i % 2 == 0) {
                writeFile("AlignoJeu.txt", lines(history));
                poll();
            } else {
                ASSERT_TRUE(w.dropIn(columns[i] - '0'));
                ASSERT_EQ(bytes("AlignoJeu.txt"), lines(history));
            }
        }
    }
};

} // namespace

TEST_F(RemoteMove, OpeningMoveIsPlacedOnTopAndFallsWithSixPauses) {
    ColumnLog column(p, 4);
    writeFile("AlignoJeu.txt", lines(historyOf("4")));
    // The snapshot runs row by row over 9 × 8 cells, border included: row 6, the lowest playable
    // one, and column 4 give 6 × 9 + 4 = 58.
    ASSERT_EQ(lines(historyOf("4")).indexOf('V'), 58);
    poll();
    expectGreenOpeningIn(w, column, 4);
    EXPECT_FALSE(p.btncoupprec->isEnabled());
    EXPECT_FALSE(p.btncoupsuiv->isEnabled());
    EXPECT_EQ(p.Paneljeton->caption(), "");
    // It is now red's turn here, so there is nothing to poll for until this copy has played.
    EXPECT_FALSE(p.network.Timerjeurezo->isActive());
}

TEST_F(RemoteMove, TokenFloatingAboveEmptyCellsIsInvalidAndNeverReachesTheBoard) {
    // Row 3 with rows 4 to 6 empty under it, which falling tokens cannot give.
    writeFile("AlignoJeu.txt", lines({withCell(emptySnapshot(), 4, 3, 'V')}));
    // Read once, it may be a file caught half-way through its writing: it is read again.
    poll();
    EXPECT_TRUE(p.isNetwork());
    // Queued before the poll, because the box opens while the timer's handler is running.
    w.dialogs->acknowledge();
    poll();
    EXPECT_EQ(w.dialogs->messages().back(),
              QStringLiteral("Les données réseau sont invalides\r\nMode monoposte activé"));
    EXPECT_EQ(w.board().find_first_not_of(" \n"), std::string::npos);
    EXPECT_TRUE(p.state.listejeu.empty());
    EXPECT_TRUE(p.menmonoposte->isChecked());
}

TEST_F(RemoteMove, FilesThatHoldNoNewMoveOfTheOpponentAreLeftAlone) {
    const std::string first = snapshotOf("4");
    const std::string second = snapshotOf("44");
    writeFile("AlignoJeu.txt", lines({first}));
    poll();
    ASSERT_TRUE(w.dropIn(4));
    // Green is to move again with two moves on the board: the state that the contents below have
    // to leave as it is.
    ASSERT_EQ(bytes("AlignoJeu.txt"), lines({first, second}));
    const std::string board = w.board();
    // Still this copy's own move, an empty file, a finished game, a players file with no line.
    for (const QByteArray& content : {lines({first, second}), QByteArray(), lines({first, second, "fini"})}) {
        writeFile("AlignoJeu.txt", content);
        poll();
        EXPECT_EQ(w.board(), board);
        EXPECT_EQ(nbcoups(p.state), 2);
        EXPECT_TRUE(p.network.Timerjeurezo->isActive());
        EXPECT_EQ(bytes("AlignoJeu.txt"), content);
    }
    // The game file is made good again, so that the empty players file is the one thing out of
    // order.
    writeFile("AlignoJeu.txt", lines({first, second}));
    writeFile("Alignoconnectes.txt", "");
    poll();
    EXPECT_TRUE(p.menreseau->isChecked());
    EXPECT_TRUE(p.network.Timerjeurezo->isActive());
    EXPECT_TRUE(w.dialogs->messages().empty());
}

TEST_F(RemoteMove, MoveIntoAColumnOfFiveStaysInTheTopRow) {
    // Green and red fill column 2 up to row 2, red plays beside it, then green plays column 2 again.
    playGame("222223");
    const std::vector<std::string> history = historyOf("2222232");
    writeFile("AlignoJeu.txt", lines(history));
    std::vector<int> rows;
    {
        ColumnLog column(p, 2);
        poll();
        rows = column.rows();
    }
    // Five tokens fill column 2 from row 6 up to row 2, so the seventh move lands in row 1, just
    // below the border at row 0.
    EXPECT_EQ(p.grille.cell(2, 1), "V");
    EXPECT_EQ(nbcoups(p.state), 7);
    EXPECT_EQ(p.state.listejeu, history);
    // The replay of the position before, then the token written once on top: no fall.
    EXPECT_EQ(rows.back(), 1);
}

TEST_F(RemoteMove, WinningMoveOfTheOpponentEndsTheGameWithFini) {
    // Three tokens for each colour, green in column 1 and red in column 2; the seventh move is
    // then green's fourth in column 1.
    playGame("121212");
    std::vector<std::string> h = historyOf("1212121");
    writeFile("AlignoJeu.txt", lines(h));
    poll();
    EXPECT_EQ(p.state.etat, Phase::gameOver);
    EXPECT_EQ(p.scoreV->text(), "1");
    EXPECT_EQ(p.state.joueur, Colour::green);
    EXPECT_FALSE(p.network.Timerjeurezo->isActive());
    // This copy, though it lost, adds the closing line after the seven snapshots.
    h.push_back("fini");
    EXPECT_EQ(bytes("AlignoJeu.txt"), lines(h));
    EXPECT_EQ(p.Paneljeton->caption(), QStringLiteral("              Alice  GAGNE"));
}

TEST_F(RemoteMove, MalformedGameFilesNeverReachTheBoard) {
    // A fixed seed gives the same 3000 files at every run, so the index printed with a failure
    // leads back to its file.
    QRandomGenerator rng(20261221);
    const std::string valid = snapshotOf("4");
    const auto mutate = [&](std::string s) {
        const char alphabet[] = {'-', ' ', 'V', 'R', 'G', 'H', '\0', '\xE9', 'x', '\r', '\n'};
        const int edits = 1 + static_cast<int>(rng.bounded(3));
        for (int e = 0; e < edits; ++e) {
            // Runs from 0 to size() inclusive: the last value suits an insertion at the end, and
            // the replace and erase cases skip it.
            const auto at = static_cast<std::size_t>(rng.bounded(static_cast<int>(s.size()) + 1));
            const char ch = alphabet[rng.bounded(static_cast<int>(sizeof alphabet))];
            switch (rng.bounded(3)) {
            case 0:
                if (at < s.size()) s[at] = ch;
                break;
            case 1:
                s.insert(at, 1, ch);
                break;
            default:
                if (at < s.size()) s.erase(at, 1);
                break;
            }
        }
        return s;
    };
    const auto randomBytes = [&](int length) {
        QByteArray b(length, '\0');
        for (char& c : b)
            c = static_cast<char>(rng.bounded(256));
        return b;
    };
    const char* validSet = "- VR";
    int invalid = 0;
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray content;
        // Six kinds in turn, 500 files of each: noise, one altered snapshot, two of them, a good
        // one followed by two altered, a truncated one, and one altered twice with three bytes of
        // noise behind it.
        switch (i % 6) {
        case 0:
            content = randomBytes(static_cast<int>(rng.bounded(200)));
            break;
        case 1:
            content = QByteArray::fromStdString(mutate(valid)) + "\r\n";
            break;
        case 2:
            content = lines({mutate(valid), mutate(valid)});
            break;
        case 3:
            content = lines({valid, mutate(valid), mutate(valid)});
            break;
        case 4:
            content = QByteArray::fromStdString(valid).left(static_cast<int>(rng.bounded(72)));
            break;
        default:
            // i = 5, 605, 1205, 1805 and 2405 give a file ten bytes over StringList's limit; 600
            // is a multiple of 6, so these indices do reach this case.
            content = i % 600 == 5 ? QByteArray(StringList::maxFileSize + 10, 'V')
                                   : QByteArray::fromStdString(mutate(mutate(valid))) + randomBytes(3);
            break;
        }
        writeFile("AlignoJeu.txt", content);
        const QByteArray players = bytes("Alignoconnectes.txt");
        const std::string board = w.board();
        const auto history = p.state.listejeu;
        bool boardUntilMessage = true;
        // Looks at the board while the message is open, before the return to single-station play
        // can change it. Once false, the flag stays false.
        w.dialogs->whileOpen = [&] { boardUntilMessage = boardUntilMessage && w.board() == board; };
        const std::size_t messagesBefore = w.dialogs->messages().size();
        w.dialogs->acknowledge();
        // A file refused is refused again at the next tick before it ends the game.
        poll();
        if (w.dialogs->messages().size() == messagesBefore) poll();
        // The callback refers to this iteration's locals and must not outlive them.
        w.dialogs->whileOpen = nullptr;
        EXPECT_TRUE(boardUntilMessage) << i;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 8; ++r) {
                const std::string& code = p.grille.cell(c, r);
                // Columns run from 0 to 8 and rows from 0 to 7; the outer ring is the border and
                // play takes place in columns 1 to 7 and rows 1 to 6.
                const bool bord = c == 0 || c == 8 || r == 0 || r == 7;
                ASSERT_TRUE(bord ? code == "-"
                                 : code.size() == 1 && std::strchr(validSet, code[0]) != nullptr)
                    << i << " cell " << c << "," << r << " holds " << code;
            }
        if (w.dialogs->messages().size() > messagesBefore) {
            EXPECT_EQ(w.dialogs->messages().back(),
                      QStringLiteral("Les données réseau sont invalides\r\nMode monoposte activé"))
                << i;
            EXPECT_TRUE(p.menmonoposte->isChecked());
            EXPECT_FALSE(p.network.Timerjeurezo->isActive());
            EXPECT_EQ(bytes("AlignoJeu.txt"), content) << i;
            // This copy's line alone has left the players file.
            EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\n")) << i;
            ++invalid;
            join();
        } else {
            // Not taken: the acknowledgement was not needed.
            w.dialogs->clearAnswers();
            EXPECT_EQ(bytes("Alignoconnectes.txt"), players) << i;
            if (nbcoups(p.state) == 1) {
                ++accepted;
                EXPECT_EQ(p.grille.cell(4, 6), "V");
                // Leaves the game and joins anew, so that the next file meets an empty board with
                // green to move.
                p.window.menmonoposteClick(p.menmonoposte);
                join();
            } else {
                EXPECT_EQ(w.board(), board) << i;
                EXPECT_EQ(p.state.listejeu, history) << i;
            }
        }
    }
    // Guards against a generator whose files are mostly ignored: more than a third of the 3000
    // have to be refused with the message.
    EXPECT_GT(invalid, 1000);
    RecordProperty("invalid", invalid);
    RecordProperty("accepted", accepted);
}
