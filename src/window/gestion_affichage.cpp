#include "window/gestion_affichage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "game/game.h"
#include "window/pal1.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno {

namespace {

// A label as wide as its text, at the height the layout gives every label.
void setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    label->setFixedHeight(14);
}

void showPseudo(QLabel* label, const Game& game, Colour c) {
    QFont font = label->font();
    if (font.bold() != game.pseudoBold(c)) {
        font.setBold(game.pseudoBold(c));
        label->setFont(font);
    }
    setCaption(label, game.pseudo(c));
}

} // namespace

void afficher(Tpal& pal) {
    const Game& game = pal.game_;
    pal.imverte->setVisible(game.offered(Colour::green));
    pal.Imrouge->setVisible(game.offered(Colour::red));
    pal.imjetonV->setVisible(game.marker() == Colour::green);
    pal.imjetonR->setVisible(game.marker() == Colour::red);
    pal.Paneljeton->setCaption(game.caption());
    showPseudo(pal.pseudoV, game, Colour::green);
    showPseudo(pal.pseudoR, game, Colour::red);
    setCaption(pal.labelnbjetonsV, QString::number(game.nbJetons(Colour::green)));
    setCaption(pal.labelnbjetonsR, QString::number(game.nbJetons(Colour::red)));
    setCaption(pal.scoreV, QString::number(game.score(Colour::green)));
    setCaption(pal.scoreR, QString::number(game.score(Colour::red)));

    const Commands& c = game.commands();
    pal.mencontexte->menuAction()->setEnabled(c.contexte);
    pal.mengo->setText(c.goCommencer ? QStringLiteral("COMMENCER") : QStringLiteral("NOUVELLE PARTIE"));
    pal.mengo->setEnabled(c.go);
    pal.menoptions->menuAction()->setEnabled(c.options);
    pal.menreseau->setEnabled(c.reseau);
    pal.btncoupprec->setEnabled(c.previous);
    pal.btncoupsuiv->setEnabled(c.next);

    (game.isSingleStation() ? pal.menmonoposte : pal.menreseau)->setChecked(true);
    (game.starter() == Colour::green ? pal.menvertsdab : pal.menrougesdab)->setChecked(true);
    pal.menadversaire->actions().at(static_cast<int>(game.choice()))->setChecked(true);
    pal.menanalyse->setChecked(game.analysisShown());
}

} // namespace aligno
