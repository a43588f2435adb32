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

// Every control of the window, once: its type and the name it carries, by which the test kit finds
// it. ARRAY is a row of N controls named name0, name1...
#define ALIGNO_CONTROLS(X, ARRAY)                                                                            \
    X(BoardView, grilleVue)                                                                                  \
    X(PictureBox, Imrouge)                                                                                   \
    X(TokenPanel, Paneljeton)                                                                                \
    X(PictureBox, imverte)                                                                                   \
    X(QPushButton, btncoupsuiv)                                                                              \
    X(QPushButton, btncoupprec)                                                                              \
    X(QMenuBar, MainMenu1)                                                                                   \
    X(QStatusBar, StatusBar)                                                                                 \
    X(QLabel, labelstatut) /* the status bar's text */                                                       \
    X(QAction, menbye)                                                                                       \
    X(PictureBox, imjetonR)                                                                                  \
    X(PictureBox, imjetonV)                                                                                  \
    X(QLabel, labelnbjetonsV)                                                                                \
    X(QMenu, menoptions)                                                                                     \
    X(QAction, menvertsdab)                                                                                  \
    X(QAction, menrougesdab)                                                                                 \
    X(PictureBox, iminiat1)                                                                                  \
    X(QLabel, labelnbjetonsR)                                                                                \
    X(QAction, menmonoposte)                                                                                 \
    X(QAction, menreseau)                                                                                    \
    X(QMenu, mencontexte)                                                                                    \
    X(QAction, mengo)                                                                                        \
    X(QLabel, Label1)                                                                                        \
    X(QLabel, pseudoV)                                                                                       \
    X(QLabel, pseudoR)                                                                                       \
    X(QLabel, scoreV)                                                                                        \
    X(QLabel, scoreR)                                                                                        \
    X(QAction, menpseudos)                                                                                   \
    /* The opponent and the analysis, in OPTIONS after the pseudos command. */                               \
    X(QMenu, menadversaire)                                                                                  \
    X(QAction, mendeuxjoueurs)                                                                               \
    ARRAY(QAction, menordinateur, 4) /* débutant, moyen, fort, parfait */                                   \
    X(QAction, menanalyse)                                                                                   \
    X(QAction, mencontrastes)                                                                                \
    X(QAction, mensons)                                                                                      \
    X(QAction, menstatistiques)                                                                              \
    X(AnalysisView, analyse)                                                                                 \
    /* The help, last before QUITTER. */                                                                     \
    X(QMenu, menaide)                                                                                        \
    X(QAction, menaidejeu)

// The window's controls, which the game is drawn onto.
struct Controls {
#define ALIGNO_CONTROL(Type, name) Type* name = nullptr;
#define ALIGNO_CONTROL_ROW(Type, name, n) std::array<Type*, n> name{};
    ALIGNO_CONTROLS(ALIGNO_CONTROL, ALIGNO_CONTROL_ROW)
#undef ALIGNO_CONTROL
#undef ALIGNO_CONTROL_ROW

    // The keyboard is being used (a key pressed since the pointer last moved): the status line and
    // the hints name the keys.
    bool clavier = false;

    // Calls f(control, name) for each control, `control` a reference to its field.
    template <typename F> void forEachControl(F&& f) {
#define ALIGNO_CONTROL(Type, name) f(name, QStringLiteral(#name));
#define ALIGNO_CONTROL_ROW(Type, name, n)                                                                    \
    for (std::size_t i = 0; i < (n); ++i)                                                                    \
        f(name[i], QStringLiteral(#name) + QString::number(i));
        ALIGNO_CONTROLS(ALIGNO_CONTROL, ALIGNO_CONTROL_ROW)
#undef ALIGNO_CONTROL
#undef ALIGNO_CONTROL_ROW
    }
};

// The status bar's text, and the one shown while a computer level or the analysis is on.
extern const char* const texteStatut;
extern const char* const texteStatutAnalyse;
// The same while the keyboard is being used.
extern const char* const texteStatutClavier;
extern const char* const texteStatutAnalyseClavier;

// Draws the game onto the controls: the tokens offered, the marker, the captions, the pseudos,
// the counts, the scores, the commands and the check marks.
void afficher(const Game& game, const Controls& controls);
// Only the check marks of the mode, the starter, the opponent and the analysis.
void afficherCoches(const Game& game, const Controls& controls);

} // namespace aligno
