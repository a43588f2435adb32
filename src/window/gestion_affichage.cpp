/*
 * Copies the state of a game onto the window's controls, in that direction only. afficher sets its
 * controls afresh from the game on each call, so it needs no record of what was shown before. The
 * controls it uses must all exist by then, as their pointers are not tested.
 */
#include "window/gestion_affichage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "game/game.h"
#include "window/board_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno {

namespace {

// A label as wide as its text, at the height the layout gives every label.
void setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    // adjustSize sets the height as well as the width, so the fixed height has to come after it.
    label->adjustSize();
    label->setFixedHeight(14);
}

void showPseudo(QLabel* label, const Game& game, Colour c) {
    QFont font = label->font();
    if (font.bold() != game.pseudoBold(c)) {
        font.setBold(game.pseudoBold(c));
        label->setFont(font);
    }
    // Measured after the font is set, since bold text is wider.
    setCaption(label, game.pseudo(c));
}

} // namespace

const QString texteStatut =
    QStringLiteral("Déplacez la souris au-dessus de la grille, puis cliquez sur le jeton");
// Shorter, to leave room for the analysis key, which is said only to those who may want it.
const QString texteStatutAnalyse = QStringLiteral("Pointez la grille, cliquez sur le jeton · A : analyse");

void afficher(const Game& game, const Controls& ui) {
    ui.imverte->setVisible(game.offered(Colour::green));
    ui.Imrouge->setVisible(game.offered(Colour::red));
    ui.imjetonV->setVisible(game.marker() == Colour::green);
    ui.imjetonR->setVisible(game.marker() == Colour::red);
    ui.Paneljeton->setCaption(game.caption());
    showPseudo(ui.pseudoV, game, Colour::green);
    showPseudo(ui.pseudoR, game, Colour::red);
    setCaption(ui.labelnbjetonsV, QString::number(game.nbJetons(Colour::green)));
    setCaption(ui.labelnbjetonsR, QString::number(game.nbJetons(Colour::red)));
    setCaption(ui.scoreV, QString::number(game.score(Colour::green)));
    setCaption(ui.scoreR, QString::number(game.score(Colour::red)));
    // The key is mentioned in single-station play only, even if a level or the analysis is on.
    const bool toucheAnalyse = game.isSingleStation() && (game.computerPlaysRed() || game.analysisShown());
    ui.labelstatut->setText(toucheAnalyse ? texteStatutAnalyse : texteStatut);

    const Commands& c = game.commands();
    // A menu is greyed through its action, the entry that opens it.
    ui.mencontexte->menuAction()->setEnabled(c.contexte);
    ui.mengo->setText(c.goCommencer ? QStringLiteral("COMMENCER") : QStringLiteral("NOUVELLE PARTIE"));
    ui.mengo->setEnabled(c.go);
    ui.menoptions->menuAction()->setEnabled(c.options);
    ui.menreseau->setEnabled(c.reseau);
    ui.btncoupprec->setEnabled(c.previous);
    ui.btncoupsuiv->setEnabled(c.next);

    (game.isSingleStation() ? ui.menmonoposte : ui.menreseau)->setChecked(true);
    (game.starter() == Colour::green ? ui.menvertsdab : ui.menrougesdab)->setChecked(true);
    // The choice's numeric value is a position in this menu, so the order of the actions and that
    // of the values must change together.
    ui.menadversaire->actions().at(static_cast<int>(game.choice()))->setChecked(true);
    ui.menanalyse->setChecked(game.analysisShown());
}

} // namespace aligno
