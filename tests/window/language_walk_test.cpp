// The window in each language it speaks, through the phases of play: what a person reads in the
// menus, the panel, the labels, the status line and the boxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>

#include "dialogs/qt_dialogs.h"
#include "platform/dialogs.h"
#include "platform/pseudo.h"
#include "platform/system_reason.h"
#include "rules/gestion_jeu.h"
#include "support/game_history.h"
#include "support/shared_folder.h"
#include "support/window.h"
#include "window/analysis_view.h"
#include "window/application.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// What the window says in one language. A line break of a box is written "\n" here.
struct Speech {
    const char* language;
    const char* title;
    // Its first entry is the caption of mengo, which changes once a game is on: mengoInPlay holds
    // the later one.
    QStringList barBefore; // before the first game
    const char* mengoInPlay;
    QStringList contexte;
    // An action without a text still has its place in the menu, so it stands here as an empty
    // string; leaving it out would shift the entries after it and fail the comparison.
    QStringList options;
    QStringList adversaire;
    const char* label1;
    const char* previous;
    const char* next;
    const char* status;
    const char* statusWithComputer;
    // This question and the next differ only in their capitals, in both languages: a new game asks
    // the first, closing the window the second.
    const char* abandonOnNewGame;
    const char* abandonOnClose;
    const char* pseudosCaption;
    const char* greenPrompt;
    const char* redPrompt;
    const char* refusedPaste;
    const char* emptyPaste;
    const char* refusedPseudo;
    const char* connection;
    const char* waitingPrompt;
    const char* joinPrompt;
    const char* connected;
    const char* disconnected;
    const char* ok;
    const char* cancel;
    const char* confirmationTitle;
    const char* yes;
    const char* no;
    // In the order of the cases in AnalysisSentencesAndSystemReasons, which compares the whole
    // list at once.
    QStringList analysis; // win in 1, win in 3, loss in 2, draw
    const char* noRoom;
    // Begins with the two blanks that part it from the pseudo, since panel() joins the two as they
    // are.
    const char* starts; // after the pseudo, in the panel
    const char* wins;   // after the pseudo
    const char* drawn;
    const char* computer;
    const char* goForward; // the computer to move at an earlier position
    const char* waitingCaption;
    const char* pleaseWait;
};

// The values are matched to the fields by position alone. Two neighbouring texts swapped would
// still compile, so a field added to Speech needs its value at the same place in both languages.
const Speech french{
    "fr",
    "ALIGNO Monoposte/Réseau par Quennvar",
    {"COMMENCER", "CONTEXTE", "OPTIONS", "?", "QUITTER"},
    "NOUVELLE PARTIE",
    {"MONOPOSTE", "RESEAU"},
    {"Les VERTS commencent", "Les ROUGES commencent", "", "Choisir les pseudos (mode monoposte)", "",
     "Adversaire", "Afficher l'analyse", "Jetons contrastés", "Sons", "Statistiques",
     "Dossier du jeu en réseau..."},
    {"Deux joueurs", "L'ordinateur (débutant)", "L'ordinateur (moyen)", "L'ordinateur (fort)",
     "L'ordinateur (parfait)"},
    "Jetons      Score",
    "Coup précédent",
    "Coup suivant",
    "Déplacez la souris au-dessus de la grille, puis cliquez sur le jeton",
    "Cliquez dans une colonne · A : analyse · F1 : aide",
    "ABANDONNER LA PARTIE EN COURS ?",
    "Abandonner la partie en cours ?",
    "Choix des pseudos",
    "Pseudo joueur verts (10 car. maxi)",
    "Pseudo joueur rouges (10 car. maxi)",
    "Cette ligne n'est pas une partie : « 8 » n'est pas une colonne ; seuls les chiffres de 1 à 7 le sont.",
    "Le presse-papiers ne contient pas de partie : il faut une ligne de chiffres de 1 à 7, la colonne de "
    "chaque coup, par exemple 4453.",
    "Le caractère « Ω » ne peut pas figurer dans un pseudo",
    "Connection",
    "Aucun adversaire disponible actuellement   \nPour être averti de la connection d'un autre joueur,\n"
    "entrez un pseudo de 10 caractères maxi",
    "Alice est connecté en attente d'un adversaire\nPour commencer la partie, entrez un pseudo\n"
    "différent de 10 caractères maxi\n(c'est-à-dire autre que « Alice », et de 10 caractères au plus)\n"
    "Vous avez les rouges\nLes verts commencent",
    "Bob vient de se connecter\nVous pouvez commencer la partie\nVous avez les verts",
    "Bob vient de se déconnecter\nMode monoposte activé",
    "OK",
    "Annuler",
    "Confirmation",
    "&Oui",
    "&Non",
    {"Gagne en 1 coup", "Gagne en 3 coups", "Perd en 2 coups", "Partie nulle"},
    "plus de place sur le disque",
    "  COMMENCE",
    "  GAGNE",
    "EGALITE",
    "Ordinateur",
    "Avancez avec >",
    "ATTENTE D'UN ADVERSAIRE ",
    "PATIENTEZ...",
};

// Blanks count here as in the French: the three before the first line break of the waiting prompt
// and the one that ends the waiting caption are compared too.
const Speech english{
    "en",
    "ALIGNO Local/Network by Quennvar",
    {"START", "MODE", "OPTIONS", "?", "QUIT"},
    "NEW GAME",
    {"LOCAL", "NETWORK"},
    {"GREEN starts", "RED starts", "", "Choose the nicknames (local play)", "", "Opponent",
     "Show the analysis", "High-contrast tokens", "Sounds", "Statistics", "Network play folder..."},
    {"Two players", "Computer (beginner)", "Computer (intermediate)", "Computer (strong)",
     "Computer (perfect)"},
    "Tokens      Score",
    "Previous move",
    "Next move",
    "Move the mouse over the grid, then click the token",
    "Click a column · A: analysis · F1: help",
    "ABANDON THE CURRENT GAME?",
    "Abandon the current game?",
    "Nicknames",
    "Green player's nickname (10 characters at most)",
    "Red player's nickname (10 characters at most)",
    "This line is not a game: “8” is not a column; only the digits 1 to 7 are.",
    "The clipboard holds no game: it takes a line of digits from 1 to 7, the column of each move, for "
    "example 4453.",
    "The character “Ω” cannot be used in a nickname",
    "Connection",
    "No opponent available at the moment   \nTo be told when another player connects,\n"
    "enter a nickname of up to 10 characters",
    "Alice is connected and waiting for an opponent\nTo start the game, enter a nickname\n"
    "of your own, up to 10 characters\n(that is, not “Alice”)\nYou play red\nGreen starts",
    "Bob has just connected\nYou can start the game\nYou play green",
    "Bob has just disconnected\nBack to local play",
    "OK",
    "Cancel",
    "Confirmation",
    "&Yes",
    "&No",
    {"Wins in 1 move", "Wins in 3 moves", "Loses in 2 moves", "Draw"},
    "no space left on the disk",
    "  STARTS",
    "  WINS",
    "DRAW",
    "Computer",
    "Go forward with >",
    "WAITING FOR AN OPPONENT ",
    "PLEASE WAIT...",
};

// The literals hold accents and curly quotes in UTF-8, several bytes to such a character; read as
// Latin-1 they would match nothing the window shows.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The panel's caption for a player: after blanks, the pseudo and what the player does.
QString panel(const QString& pseudo, const char* does) {
    return QStringLiteral("              ") + pseudo + text(does);
}

// A box's text as the window gives it, its lines joined by CR LF.
QString box(const char* utf8) {
    return text(utf8).replace(u'\n', QStringLiteral("\r\n"));
}

// Keeps the order of the menu, so that a comparison with a list of Speech also fails on an entry
// moved, added or lost.
QStringList texts(const QList<QAction*>& items) {
    QStringList out;
    for (const QAction* item : items)
        out << item->text();
    return out;
}

// Installs the language under test; the other window tests read French, installed back after.
struct Language : ::testing::TestWithParam<const Speech*>, SharedFolder {
    // Refers to one of the Speech constants above, which outlive the tests. As a member it is set
    // before the constructor's body, which needs it.
    const Speech& say = *GetParam();
    // Runs before a window exists, whether the window is made in a test's body or as a member of
    // TwoCopies, so the texts a window takes when it is built are already in this language.
    Language() { installLanguage(QString::fromLatin1(say.language)); }
    // Runs after a failed ASSERT as well, so a failure in one language does not leave it installed
    // for the tests that follow.
    ~Language() override { installLanguage(QStringLiteral("fr")); }
};

// Two copies of the program sharing the folder, side by side as in the network tests.
struct TwoCopies : Language {
    // Built after the base class, hence after the language is installed and the folder exists, and
    // destroyed before either goes. Both windows get the same folder, which is how they find each
    // other.
    Window green{dir.path()};
    Window red{dir.path()};
    TwoCopies() {
        green.pal->move(0, 0);
        red.pal->move(420, 0);
    }
};

// Opens a real box of the program, reads its buttons once it is up, and closes it as Escape would.
QStringList buttonsOf(const std::function<void(Dialogs&)>& open, QString* title = nullptr) {
    // Declared before the dialogs that point to it, so that it is destroyed after them.
    QWidget parent;
    QtDialogs dialogs(&parent);
    QStringList buttons;
    QTimer poll;
    // The box holds open() until it is closed, so nothing after that call could read it; the timer
    // fires inside the box's own event loop and does the reading there. What the lambda captures
    // by reference is still alive, as open() returns before this function does.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        // The timer can fire before the box is up; it then tries again a millisecond later.
        if (!shown) return;
        // Stopped before the box is read and closed, so that a later tick cannot add the buttons a
        // second time.
        poll.stop();
        for (const QPushButton* b : shown->findChildren<QPushButton*>())
            buttons << b->text();
        if (title) *title = shown->windowTitle();
        shown->close();
    });
    // Has to come before open(), which returns only once this timer has closed the box.
    poll.start(1);
    open(dialogs);
    // The order of a box's buttons varies with the platform's style, so they are compared sorted.
    // The callers list theirs in that order: "Annuler" before "OK", "&No" before "&Yes". A
    // language whose words sort the other way would need its expected list turned round.
    buttons.sort();
    return buttons;
}

// Ends the test's name with "fr" or "en" in place of an index. GoogleTest accepts only letters,
// digits and underscores here, so a code such as "pt-BR" would have to be changed first.
std::string name(const ::testing::TestParamInfo<const Speech*>& info) {
    return info.param->language;
}

} // namespace

TEST_P(Language, MenusLabelsAndStatusLineBeforeAndDuringAGame) {
    Window w(dir.path());
    Ui& p = w.ui;
    EXPECT_EQ(p.window.windowTitle(), text(say.title));
    EXPECT_EQ(texts(p.MainMenu1->actions()), say.barBefore);
    EXPECT_EQ(texts(p.mencontexte->actions()), say.contexte);
    EXPECT_EQ(texts(p.menoptions->actions()), say.options);
    EXPECT_EQ(texts(p.menadversaire->actions()), say.adversaire);
    EXPECT_EQ(p.Label1->text(), text(say.label1));
    EXPECT_EQ(p.btncoupprec->toolTip(), text(say.previous));
    EXPECT_EQ(p.btncoupsuiv->toolTip(), text(say.next));
    EXPECT_EQ(p.labelstatut->text(), text(say.status));

    // Two moves leave the game unfinished, which is what makes both the new game and the closing
    // ask for confirmation below.
    w.clickMenu(p.mengo);
    play(w, "44");
    EXPECT_EQ(p.mengo->text(), text(say.mengoInPlay));
    // Answers are queued before the action that opens the box, since the box is answered within
    // that action. "No" keeps the game going, so that closing the window can ask about the same
    // one.
    w.dialogs->answerNo();
    w.clickMenu(p.mengo);
    w.dialogs->answerNo();
    // The refusal makes close() return false, and the window stays open for the rest of the test.
    EXPECT_FALSE(w.pal->close());
    // Exactly two: starting the first game asked nothing. An ASSERT, because the next lines index
    // the list.
    ASSERT_EQ(w.dialogs->shown().size(), 2u);
    EXPECT_EQ(w.dialogs->shown()[0].text, text(say.abandonOnNewGame));
    EXPECT_EQ(w.dialogs->shown()[1].text, text(say.abandonOnClose));
    // The status line names the analysis key once the computer plays.
    w.dialogs->answerYes();
    w.clickMenu(p.mengo);
    w.clickMenu(p.menordinateur[0]);
    EXPECT_EQ(p.labelstatut->text(), text(say.statusWithComputer));
}

TEST_P(Language, ThePanelAtTheStartAtAWinAtADrawAndAgainstTheComputer) {
    Window w(dir.path());
    Ui& p = w.ui;
    // Taken in the order of the boxes, green's first: Alice is green and Bob red.
    w.dialogs->typeText(QStringLiteral("Alice"));
    w.dialogs->typeText(QStringLiteral("Bob"));
    w.clickMenu(p.menpseudos);
    EXPECT_EQ(p.Paneljeton->caption(), panel(QStringLiteral("Alice"), say.starts));
    w.clickMenu(p.mengo);
    // Green plays column 1 at moves 1, 3, 5 and 7 and red column 2 in between, so the seventh move
    // stacks green's fourth token and Alice wins.
    play(w, "1212121");
    EXPECT_EQ(p.Paneljeton->caption(), panel(QStringLiteral("Alice"), say.wins));
    // After a finished game one click only prepares the next, with the panel naming its starter;
    // the second click starts it.
    w.clickMenu(p.mengo);
    EXPECT_EQ(p.Paneljeton->caption(), panel(QStringLiteral("Bob"), say.starts));
    w.clickMenu(p.mengo);
    play(w, drawnGame);
    EXPECT_EQ(p.Paneljeton->caption(), text(say.drawn));

    w.clickMenu(p.mengo);
    w.clickMenu(p.menordinateur[0]);
    // Choosing an opponent gives red the computer's name at once, before the game starts.
    EXPECT_EQ(p.pseudoR->text(), text(say.computer));
    w.clickMenu(p.mengo);
    // Starters alternate: green opens this fourth game.
    ASSERT_EQ(p.state.joueur, Colour::green);
    ASSERT_TRUE(w.dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return w.offers(); }));
    // Green's move and the computer's answer make two; one step back leaves position 1 with the
    // computer to move. There is no earlier position to go to, so the caption names only the way
    // forward.
    w.clickPrev();
    EXPECT_EQ(p.Paneljeton->caption(), text(say.goForward));
}

TEST_P(Language, TheBoxesOfThePseudosAndOfAPasteThatIsNoGame) {
    Window w(dir.path());
    Ui& p = w.ui;
    w.dialogs->typeText(QStringLiteral("Alice"));
    w.dialogs->typeText(QStringLiteral("Bob"));
    w.clickMenu(p.menpseudos);
    // One for each of the two refused pastes below.
    w.dialogs->acknowledge();
    w.dialogs->acknowledge();
    // 4 is a column and 8 is not, so the message has to name the 8.
    QGuiApplication::clipboard()->setText(QStringLiteral("48"));
    QTest::keyClick(&p.window, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QString());
    QTest::keyClick(&p.window, Qt::Key_V, Qt::ControlModifier);
    const auto& shown = w.dialogs->shown();
    // Two prompts for the pseudos, then two refusals, in that order.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, text(say.pseudosCaption));
    EXPECT_EQ(shown[0].text, text(say.greenPrompt));
    EXPECT_EQ(shown[1].caption, text(say.pseudosCaption));
    EXPECT_EQ(shown[1].text, text(say.redPrompt));
    EXPECT_EQ(shown[2].text, text(say.refusedPaste));
    EXPECT_EQ(shown[3].text, text(say.emptyPaste));
    // Asked of checkPseudo() directly, without a box: the A passes and the reason names the
    // character after it.
    EXPECT_EQ(checkPseudo(QStringLiteral("AΩ")).why, text(say.refusedPseudo));
}

TEST_P(Language, TheProgramsBoxesHaveTheirButtonsInTheLanguage) {
    QString title;
    EXPECT_EQ(buttonsOf([](Dialogs& d) { d.inputBox(QStringLiteral("t"), QStringLiteral("p"), QString()); }),
              (QStringList{text(say.cancel), text(say.ok)}));
    // The title is copied while the box is still open, and checked once it has gone.
    EXPECT_EQ(buttonsOf([](Dialogs& d) { d.confirmation(QStringLiteral("?")); }, &title),
              (QStringList{text(say.no), text(say.yes)}));
    EXPECT_EQ(title, text(say.confirmationTitle));
}

TEST_P(Language, AnalysisSentencesAndSystemReasons) {
    struct Case {
        int score, nbMoves;
    };
    // Score, then moves already played. The sentences expected fit a score of 22 less the tokens
    // the winner has used: 21 wins with the first token, 19 with the third. -17 loses to the
    // opponent's fifth; after 6 moves the opponent has three down, so two more are needed.
    const Case cases[] = {{21, 0}, {19, 0}, {-17, 6}, {0, 20}};
    QStringList analysis;
    for (const Case& c : cases)
        analysis << AnalysisView::sentenceOf(c.score, c.nbMoves);
    EXPECT_EQ(analysis, say.analysis);
    EXPECT_EQ(systemReason(ENOSPC), text(say.noRoom));
}

TEST_P(TwoCopies, NetworkWaitingPairingAndDeparture) {
    green.dialogs->typeText(QStringLiteral("Alice"));
    green.clickMenu(green.ui.menreseau);
    ASSERT_EQ(green.dialogs->shown().size(), 1u);
    EXPECT_EQ(green.dialogs->shown()[0].caption, text(say.connection));
    EXPECT_EQ(green.dialogs->shown()[0].text, box(say.waitingPrompt));
    EXPECT_EQ(green.ui.Paneljeton->caption(), text(say.waitingCaption));

    // For the box that tells green of Bob's arrival. Green opens it by itself while waitUntil
    // runs, so the answer must be queued before red connects.
    green.dialogs->acknowledge();
    red.dialogs->typeText(QStringLiteral("Bob"));
    red.clickMenu(red.ui.menreseau);
    ASSERT_EQ(red.dialogs->shown().size(), 1u);
    EXPECT_EQ(red.dialogs->shown()[0].text, box(say.joinPrompt));
    // Green learns of red only through the shared folder, some time after red's click, so its
    // state is waited for.
    ASSERT_TRUE(waitUntil([&] { return green.ui.state.etat == Phase::inPlay; }));
    EXPECT_EQ(green.dialogs->messages().back(), box(say.connected));
    EXPECT_EQ(red.ui.Paneljeton->caption(), text(say.pleaseWait));

    green.dialogs->acknowledge();
    // A game is on, so closing asks first; without this yes red would stay and green would never
    // be told.
    red.dialogs->answerYes();
    red.pal->close();
    ASSERT_TRUE(waitUntil([&] { return green.ui.isSingleStation(); }));
    EXPECT_EQ(green.dialogs->messages().back(), box(say.disconnected));
}

// Adding a language here runs all the parameterised tests in it; the last test fails for a
// translation that is not listed.
const Speech* const spoken[] = {&french, &english};

INSTANTIATE_TEST_SUITE_P(Speaks, Language, ::testing::ValuesIn(spoken), name);
// TwoCopies is a fixture of its own to GoogleTest: the line above does not run its test, although
// it derives from Language.
INSTANTIATE_TEST_SUITE_P(Speaks, TwoCopies, ::testing::ValuesIn(spoken), name);

TEST(Languages, EachTranslationOfTheSourcesIsSpokenChosenForItsSpeakersAndWalkedHere) {
    QStringList sources;
    const QDir translations(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../translations"));
    // Cuts "aligno_", 7 characters, and ".ts", 3 more: of the 12 in "aligno_fr.ts" the 2 from
    // position 7 are left, "fr". Sorting by name puts the codes in the order the comparisons below
    // rely on.
    for (const QString& file :
         translations.entryList({QStringLiteral("aligno_*.ts")}, QDir::Files, QDir::Name))
        sources.append(file.mid(7, file.size() - 10));
    // Stops at a wrong or empty directory, where the loop below would have nothing to check.
    ASSERT_TRUE(sources.contains(QStringLiteral("fr")));
    EXPECT_EQ(programLanguages(), sources);
    const QByteArray before = qgetenv("LANGUAGE");
    for (const QString& language : sources) {
        // With "zz:en:fr" the unknown zz has to be passed over and en taken before fr. A language
        // the program did not know would fall through to fr and fail here.
        qputenv("LANGUAGE", ("zz:" + language + ":fr").toUtf8());
        // An EXPECT, so that a failure still reaches the lines that put LANGUAGE back.
        EXPECT_EQ(programLanguage(), language);
    }
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again and not set to nothing.
    if (before.isNull())
        qunsetenv("LANGUAGE");
    else
        qputenv("LANGUAGE", before);
    QStringList walked;
    for (const Speech* s : spoken)
        walked.append(QString::fromLatin1(s->language));
    // The list above starts with French, while the sources are in alphabetical order.
    walked.sort();
    EXPECT_EQ(walked, sources) << "each language the program speaks is walked through above";
}
