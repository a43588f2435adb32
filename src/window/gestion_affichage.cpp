#include "window/gestion_affichage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "window/board_view.h"
#include "window/gestion_rezo.h"
#include "window/opponent.h"
#include "window/pal1.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno {

namespace {

const QString fourteenBlanks = QStringLiteral("              ");

QString pseudoLine(const QStringList& liste, qsizetype i) {
    return i < liste.size() ? liste.at(i).left(10) : QString();
}

} // namespace

void affichercontexte(Tpal& pal, Phase phase) {
    pal.imjetonV->hide();
    pal.imjetonR->hide();
    switch (phase) {
    case Phase::noGame:
        pal.mencontexte->menuAction()->setEnabled(true);
        pal.mengo->setText(QStringLiteral("COMMENCER"));
        pal.mengo->setEnabled(true);
        pal.menoptions->menuAction()->setEnabled(true);
        if (pal.state.joueur == Colour::green) {
            pal.imjetonV->show();
            pal.Paneljeton->setCaption(fourteenBlanks + pal.pseudoV->text() + QStringLiteral("  COMMENCE"));
        } else if (pal.state.joueur == Colour::red) {
            pal.imjetonR->show();
            pal.Paneljeton->setCaption(fourteenBlanks + pal.pseudoR->text() + QStringLiteral("  COMMENCE"));
        }
        pal.btncoupprec->setEnabled(false);
        pal.btncoupsuiv->setEnabled(false);
        pal.grilleVue->update();
        break;
    case Phase::inPlay:
        pal.mencontexte->menuAction()->setEnabled(false);
        pal.mengo->setText(QStringLiteral("NOUVELLE PARTIE"));
        if (pal.isSingleStation()) {
            pal.mengo->setEnabled(true);
            pal.Paneljeton->setCaption(QString());
        } else {
            pal.mengo->setEnabled(false);
            // A players file changed from outside may hold fewer than two lines: the missing
            // pseudo is shown empty.
            pal.setCaption(pal.pseudoV, pseudoLine(pal.network.listeconnectes, 0));
            pal.setCaption(pal.pseudoR, pseudoLine(pal.network.listeconnectes, 1));
        }
        pal.menoptions->menuAction()->setEnabled(false);
        break;
    case Phase::gameOver:
        pal.mengo->setEnabled(true);
        pal.mencontexte->menuAction()->setEnabled(true);
        pal.mengo->setText(QStringLiteral("NOUVELLE PARTIE"));
        break;
    default:
        break;
    }
    afficherjetons(pal);
}

void afficherjetons(Tpal& pal) {
    const GameState& s = pal.state;
    const bool aJour = nbcoups(s) == s.poscoup;
    const auto offert = [&](Colour couleur) {
        return s.etat == Phase::inPlay && s.joueur == couleur &&
               (pal.isSingleStation() ||
                (pal.isNetwork() && s.macouleur == couleur && aJour && !pal.network.attendFini()));
    };
    pal.imverte->setVisible(offert(Colour::green));
    pal.Imrouge->setVisible(offert(Colour::red) && !pal.opponent->playsRed());
    pal.opponent->refresh();
}

void majboutons(Tpal& pal) {
    pal.btncoupprec->setEnabled(pal.state.poscoup > 1);
    pal.btncoupsuiv->setEnabled(pal.state.poscoup < nbcoups(pal.state));
}

void affichernbjetons(Tpal& pal) {
    pal.setCaption(pal.labelnbjetonsV, QString::number(compterjetons(pal.grille, Colour::green)));
    pal.setCaption(pal.labelnbjetonsR, QString::number(compterjetons(pal.grille, Colour::red)));
}

void fallDown(Tpal& pal, int column) {
    const auto bas = static_cast<std::uint8_t>(Grille::RowCount - 2);
    for (int row = 2; row <= bas; ++row) {
        if (pal.grille.cell(column, row) == " ") {
            pal.grille.setCell(column, row, pal.grille.cell(column, row - 1));
            pal.grille.setCell(column, row - 1, " ");
            pal.pauseStep();
        }
    }
}

bool chutejeton(Tpal& pal, std::uint8_t column) {
    GameState& s = pal.state;
    pal.imverte->hide();
    pal.Imrouge->hide();
    fallDown(pal, column);
    majchaines(s, pal.grille);
    s.listejeu.push_back(s.lignes);
    // A move that cannot reach the other copy is taken back, and the same player may drop again.
    const auto undo = [&] {
        takeBackMove(s.listejeu, pal.grille, column);
        majchaines(s, pal.grille);
    };
    if (pal.isNetwork() &&
        !pal.network.enregistrerJeu(undo, QStringLiteral("Le coup n'a pas pu être transmis : il est annulé, "
                                                         "vous pouvez le jouer de nouveau."))) {
        majboutons(pal);
        afficherjetons(pal);
        return false;
    }
    ++s.poscoup;
    const std::uint8_t P = s.poscoup;
    s.nbcoupsV = P / 2;
    s.nbcoupsR = P / 2;
    if (s.joueur == Colour::green)
        s.nbcoupsV = static_cast<std::uint8_t>(s.nbcoupsV + P % 2);
    else
        s.nbcoupsR = static_cast<std::uint8_t>(s.nbcoupsR + P % 2);
    affichernbjetons(pal);
    majboutons(pal);
    changerjoueur(s);
    if (pal.isNetwork()) pal.network.majpatientez();
    pal.network.majtimerjeu();
    testfinpartie(pal);
    afficherjetons(pal);
    return true;
}

void affichercoup(Tpal& pal, std::uint8_t n) {
    if (n >= pal.state.listejeu.size()) return;
    const std::string entree = pal.state.listejeu[n];
    for (int c = 0; c < Grille::ColCount; ++c)
        for (int r = 0; r < Grille::RowCount; ++r) {
            const std::size_t i = cellIndex(c, r);
            pal.grille.setCell(c, r, i < entree.size() ? entree.substr(i, 1) : std::string());
        }
}

void testfinpartie(Tpal& pal) {
    const Outcome outcome = testgagnant(pal.state);
    if (outcome == Outcome::noOutcome) return;
    pal.state.etat = Phase::gameOver;
    affichercontexte(pal, Phase::gameOver);
    pal.network.majtimerjeu();
    afficherresultat(pal, outcome);
    pal.state.comptescore = false;
}

void afficherresultat(Tpal& pal, Outcome code) {
    GameState& s = pal.state;
    if (code == Outcome::draw) {
        pal.Paneljeton->setCaption(QStringLiteral("EGALITE"));
    } else if (const std::string* S = lineString(s, s.gagnant)) {
        for (int c = 0; c < Grille::ColCount; ++c)
            for (int r = 0; r < Grille::RowCount; ++r) {
                const auto p = static_cast<std::size_t>(positionIn(s.gagnant, c, r));
                pal.grille.setCell(c, r, p <= S->size() ? S->substr(p - 1, 1) : std::string());
            }
        pal.grilleVue->update();
        const bool vert = S->find("GGGG") != std::string::npos;
        QLabel* pseudo = vert ? pal.pseudoV : pal.pseudoR;
        QLabel* score = vert ? pal.scoreV : pal.scoreR;
        pal.Paneljeton->setCaption(fourteenBlanks + pseudo->text() + QStringLiteral("  GAGNE"));
        (vert ? pal.imjetonV : pal.imjetonR)->show();
        if (s.comptescore) pal.setCaption(score, QString::number(score->text().toInt() + 1));
    }
    pal.imverte->hide();
    pal.Imrouge->hide();
}

} // namespace aligno
