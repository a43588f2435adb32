#pragma once

#include <QString>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace aligno {

class AnalysisView;
class BoardView;
class Game;
class PictureBox;
class TokenPanel;

// The window's controls, which the game is drawn onto.
struct Controls {
    BoardView* grilleVue = nullptr;
    PictureBox* Imrouge = nullptr;
    TokenPanel* Paneljeton = nullptr;
    PictureBox* imverte = nullptr;
    QPushButton* btncoupsuiv = nullptr;
    QPushButton* btncoupprec = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* labelstatut = nullptr; // the status bar's text
    QAction* menbye = nullptr;
    PictureBox* imjetonR = nullptr;
    PictureBox* imjetonV = nullptr;
    QLabel* labelnbjetonsV = nullptr;
    QMenu* menoptions = nullptr;
    QAction* menvertsdab = nullptr;
    QAction* menrougesdab = nullptr;
    PictureBox* iminiat1 = nullptr;
    QLabel* labelnbjetonsR = nullptr;
    QAction* menmonoposte = nullptr;
    QAction* menreseau = nullptr;
    QMenu* mencontexte = nullptr;
    QAction* mengo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* pseudoV = nullptr;
    QLabel* pseudoR = nullptr;
    QLabel* scoreV = nullptr;
    QLabel* scoreR = nullptr;
    QAction* menpseudos = nullptr;
    // The opponent and the analysis, in OPTIONS after the pseudos command.
    QMenu* menadversaire = nullptr;
    QAction* mendeuxjoueurs = nullptr;
    std::array<QAction*, 4> menordinateur{}; // débutant, moyen, fort, parfait
    QAction* menanalyse = nullptr;
    QAction* mencontrastes = nullptr;
    AnalysisView* analyse = nullptr;
    // The help, last before QUITTER.
    QMenu* menaide = nullptr;
    QAction* menaidejeu = nullptr;
};

// The status bar's text, and the one shown while a computer level or the analysis is on.
extern const QString texteStatut;
extern const QString texteStatutAnalyse;

// Draws the game onto the controls: the tokens offered, the marker, the captions, the pseudos,
// the counts, the scores, the commands and the check marks.
void afficher(const Game& game, const Controls& controls);

} // namespace aligno
