/*
 * Redraws the window's controls from a Game it only reads. afficher goes through the tokens,
 * captions, pseudos, counts, status line and commands, then ends with afficherCoches, which can
 * also run alone when only the check marks need refreshing. Nothing is remembered between calls
 * except what the controls themselves hold, so a repeated call with the same game writes the same
 * values.
 */
#include "window/gestion_affichage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "game/game.h"
#include "network/partner_news_text.h"
#include "platform/texts.h"
#include "window/board_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno {

namespace {

// A label as wide as its text, at the height the layout gives it.
void setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    // Has to follow setText, since the new size is measured from the text the label now holds.
    label->adjustSize();
}

void showPseudo(QLabel* label, const Game& game, Colour c) {
    QFont font = label->font();
    // The font is replaced only when its weight differs, which spares the label a useless font
    // change on each redraw. This comes before setCaption because bold text is wider and
    // adjustSize measures with the font in place.
    if (font.bold() != game.pseudoBold(c)) {
        font.setBold(game.pseudoBold(c));
        label->setFont(font);
    }
    setCaption(label, game.pseudo(c));
}

// The panel's caption written out; a pseudo is set off by fourteen blanks, clear of the marker.
QString texte(const Caption& caption, const Game& game, bool clavier) {
    const QString avecPseudo = QString(14, QLatin1Char(' ')) + game.pseudo(caption.who);
    // There is no default, so a compiler can warn of a value left out. Says::nothing leaves the
    // switch and yields the empty string below.
    switch (caption.says) {
    case Caption::Says::nothing:
        break;
    case Caption::Says::starts:
        return avecPseudo + Texts::tr("  COMMENCE");
    case Caption::Says::wins:
        return avecPseudo + Texts::tr("  GAGNE");
    case Caption::Says::draw:
        return Texts::tr("EGALITE");
    case Caption::Says::pleaseWait:
        return Texts::tr("PATIENTEZ...");
    case Caption::Says::awaitingPartner:
        return Texts::tr("ATTENTE D'UN ADVERSAIRE ");
    case Caption::Says::forwardOrBack:
        return clavier ? Texts::tr("Avancez (Alt+→) ou reculez (Alt+←)")
                       : Texts::tr("Avancez avec > ou reculez avec <");
    case Caption::Says::forward:
        return clavier ? Texts::tr("Avancez avec Alt+→") : Texts::tr("Avancez avec >");
    }
    return {};
}

} // namespace

// QT_TRANSLATE_NOOP only marks the text for the translation tools; afficher translates it when it
// is shown. The header's extern declaration gives these constants external linkage, which const
// alone would deny them.
const char* const texteStatut =
    QT_TRANSLATE_NOOP("Aligno", "Déplacez la souris au-dessus de la grille, puis cliquez sur le jeton");
// Shorter, to leave room for the analysis key, which is said only to those who may want it, and the help.
const char* const texteStatutAnalyse =
    QT_TRANSLATE_NOOP("Aligno", "Cliquez dans une colonne · A : analyse · F1 : aide");
const char* const texteStatutClavier =
    QT_TRANSLATE_NOOP("Aligno", "Cliquez dans une colonne ou appuyez sur 1 à 7 · S : état · F1 : aide");
const char* const texteStatutAnalyseClavier =
    QT_TRANSLATE_NOOP("Aligno", "Cliquez ou appuyez sur 1 à 7 · A : analyse · F1 : aide");

void afficher(const Game& game, const Controls& ui) {
    ui.imverte->setVisible(game.offered(Colour::green));
    ui.Imrouge->setVisible(game.offered(Colour::red));
    ui.imjetonV->setVisible(game.marker() == Colour::green);
    ui.imjetonR->setVisible(game.marker() == Colour::red);
    ui.Paneljeton->setCaption(texte(game.caption(), game, ui.clavier));
    showPseudo(ui.pseudoV, game, Colour::green);
    showPseudo(ui.pseudoR, game, Colour::red);
    setCaption(ui.labelnbjetonsV, QString::number(game.nbJetons(Colour::green)));
    setCaption(ui.labelnbjetonsR, QString::number(game.nbJetons(Colour::red)));
    setCaption(ui.scoreV, QString::number(game.score(Colour::green)));
    setCaption(ui.scoreR, QString::number(game.score(Colour::red)));
    // The A key is named only in single station, and there only against the computer or with the
    // analysis already on. Two people sharing the station with the analysis off get the plain
    // hint.
    const bool toucheAnalyse = game.isSingleStation() && (game.computerPlaysRed() || game.analysisShown());
    // In network play, what is known of the partner in place of the hint, when there is something.
    const QString nouvelles = partnerNewsText(newsInput(game));
    // The partner's news comes first; otherwise two flags pick one of four hints. With clavier
    // true and toucheAnalyse false, texteStatutClavier is shown.
    ui.labelstatut->setText(
        !nouvelles.isEmpty()
            ? nouvelles
            : Texts::tr(ui.clavier ? (toucheAnalyse ? texteStatutAnalyseClavier : texteStatutClavier)
                                   : (toucheAnalyse ? texteStatutAnalyse : texteStatut)));

    const Commands& c = game.commands();
    // A menu is enabled through its menuAction, the entry that opens it; menreseau below is an
    // action already.
    ui.mencontexte->menuAction()->setEnabled(c.contexte);
    ui.mengo->setText(c.goCommencer ? Texts::tr("COMMENCER") : Texts::tr("NOUVELLE PARTIE"));
    ui.mengo->setEnabled(c.go);
    ui.menoptions->menuAction()->setEnabled(c.options);
    ui.menreseau->setEnabled(c.reseau);
    ui.btncoupprec->setEnabled(c.previous);
    ui.btncoupsuiv->setEnabled(c.next);
    afficherCoches(game, ui);
}

// Checks the entries that hold without unchecking their counterparts, which is enough when they
// belong to an exclusive action group. Only the analysis mark is both set and cleared here.
void afficherCoches(const Game& game, const Controls& ui) {
    (game.isSingleStation() ? ui.menmonoposte : ui.menreseau)->setChecked(true);
    (game.starter() == Colour::green ? ui.menvertsdab : ui.menrougesdab)->setChecked(true);
    // The opponent's enum value serves as an index into the menu, so the entries must stand in the
    // enum's order, with no separator or other entry before them.
    ui.menadversaire->actions().at(static_cast<int>(game.adversaire()))->setChecked(true);
    ui.menanalyse->setChecked(game.analysisShown());
}

} // namespace aligno
