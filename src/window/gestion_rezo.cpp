#include "window/gestion_rezo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "platform/string_list.h"
#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "window/board_view.h"
#include "window/gestion_affichage.h"
#include "window/pal1.h"
#include "window/panel_jeton.h"
#include "window/picture_box.h"

namespace aligno {

namespace {

const QString crlf = QStringLiteral("\r\n");

QStringList versQt(const std::vector<std::string>& lignes) {
    QStringList liste;
    liste.reserve(static_cast<qsizetype>(lignes.size()));
    for (const std::string& l : lignes)
        liste.append(QString::fromStdString(l));
    return liste;
}

std::vector<std::string> depuisQt(const QStringList& liste) {
    std::vector<std::string> lignes;
    lignes.reserve(static_cast<std::size_t>(liste.size()));
    for (const QString& l : liste)
        lignes.push_back(l.toStdString());
    return lignes;
}

bool pseudoAcceptable(const QString& pseudo) {
    return pseudo.size() <= 10 && StringList::encodable(pseudo);
}

// Network play cannot go on: stop both polls and return to single-station mode, writing nothing.
void retourMonoposte(Tpal& pal, const QString& message) {
    pal.TimerRezo->stop();
    pal.Timerjeurezo->stop();
    pal.ligneInscrite = 0;
    pal.dialogs().showMessage(message);
    pal.menmonoposteClick(pal.menmonoposte);
}

void donneesinvalides(Tpal& pal) {
    retourMonoposte(pal, QStringLiteral("Les données réseau sont invalides") + crlf +
                             QStringLiteral("Mode monoposte activé"));
}

void erreurFichier(Tpal& pal, const FileError& e) {
    retourMonoposte(pal, QString::fromStdString(e.what()));
}

enum class Lecture { faite, introuvable, echec };

// Reads one shared file whole. A file that cannot be opened is left to the caller; any other
// failure has already ended network play when this returns echec.
Lecture lire(Tpal& pal, const QString& chemin, QStringList& lignes) {
    try {
        lignes = StringList::loadFromFile(chemin);
        return Lecture::faite;
    } catch (const FileOpenError&) {
        return Lecture::introuvable;
    } catch (const FileDataError&) {
        donneesinvalides(pal);
    } catch (const FileError& e) {
        erreurFichier(pal, e);
    }
    return Lecture::echec;
}

// The polls' read: a file that cannot be opened ends network play as well.
bool lireOuQuitter(Tpal& pal, const QString& chemin, QStringList& lignes) {
    switch (lire(pal, chemin, lignes)) {
    case Lecture::faite:
        return true;
    case Lecture::introuvable:
        donneesintrouvables(pal);
        break;
    case Lecture::echec:
        break;
    }
    return false;
}

void signaler(Tpal& pal, const FileError& e) {
    pal.dialogs().showMessage(QString::fromStdString(e.what()));
}

} // namespace

void majtimerjeu(Tpal& pal) {
    const GameState& s = pal.state;
    const bool actif = pal.reseau() && s.joueur != s.macouleur && s.etat == Phase::inPlay;
    if (actif && !pal.Timerjeurezo->isActive())
        pal.Timerjeurezo->start();
    else if (!actif)
        pal.Timerjeurezo->stop();
}

void majpatientez(Tpal& pal) {
    pal.Paneljeton->setCaption(pal.state.joueur == pal.state.macouleur ? QString()
                                                                       : QStringLiteral("PATIENTEZ..."));
}

void enregistrerJeu(Tpal& pal) {
    StringList::saveToFile(pal.cheminJeu(), versQt(pal.state.listejeu));
}

void connecter(Tpal& pal) {
    switch (lire(pal, pal.cheminConnectes(), pal.listeconnectes)) {
    case Lecture::introuvable:
        attenteadversaire(pal);
        return;
    case Lecture::echec:
        return;
    case Lecture::faite:
        break;
    }
    if (pal.listeconnectes.isEmpty()) {
        attenteadversaire(pal);
        return;
    }
    if (pal.listeconnectes.size() >= 2) {
        // Two players are already paired: this copy has no place in their game.
        retourMonoposte(pal, QStringLiteral("Une partie réseau est déjà en cours") + crlf +
                                 QStringLiteral("Mode monoposte activé"));
        return;
    }
    const QString premiere = pal.listeconnectes.at(0);
    const QString pseudoattente = premiere.left(10);
    const QString invite = pseudoattente + QStringLiteral(" est connecté en attente d'un adversaire") + crlf +
                           QStringLiteral("Pour commencer la partie, entrez un pseudo") + crlf +
                           QStringLiteral("différent de 10 caractères maxi") + crlf +
                           QStringLiteral("Vous avez les rouges") + crlf +
                           QStringLiteral("Les verts commencent");
    QString monpseudo;
    for (;;) {
        const QString reponse = pal.dialogs().inputBox(QStringLiteral("Connection"), invite, QString());
        // An empty answer always cancels, even when the waiting line itself is empty.
        if (reponse.isEmpty()) {
            pal.menmonoposteClick(pal.menmonoposte);
            return;
        }
        if (reponse == pseudoattente || !pseudoAcceptable(reponse)) continue;
        monpseudo = reponse;
        break;
    }
    pal.listeconnectes = QStringList{premiere, monpseudo};
    try {
        StringList::saveToFile(pal.cheminConnectes(), pal.listeconnectes);
        pal.ligneInscrite = 2;
        StringList::saveToFile(pal.cheminJeu(), versQt(pal.state.listejeu));
    } catch (const FileError& e) {
        // Leaving through single-station mode takes back the line if it was written.
        signaler(pal, e);
        pal.menmonoposteClick(pal.menmonoposte);
        return;
    }
    pal.state.macouleur = Colour::red;
    QFont gras = pal.pseudoR->font();
    gras.setBold(true);
    pal.pseudoR->setFont(gras);
    pal.setCaption(pal.pseudoR, monpseudo);
    pal.mengoClick();
    majtimerjeu(pal);
    majpatientez(pal);
}

void attenteadversaire(Tpal& pal) {
    const QString invite = QStringLiteral("Aucun adversaire disponible actuellement   ") + crlf +
                           QStringLiteral("Pour être averti de la connection d'un autre joueur,") + crlf +
                           QStringLiteral("entrez un pseudo de 10 caractères maxi");
    QString reponse;
    do {
        pal.listeconnectes.clear();
        reponse = pal.dialogs().inputBox(QStringLiteral("Connection"), invite, QString());
    } while (!pseudoAcceptable(reponse));
    if (reponse.isEmpty()) {
        pal.menmonoposteClick(pal.menmonoposte);
        pal.state.etat = Phase::noGame;
        pal.TimerRezo->stop();
        return;
    }
    pal.listeconnectes.append(reponse);
    QFont gras = pal.pseudoV->font();
    gras.setBold(true);
    pal.pseudoV->setFont(gras);
    pal.setCaption(pal.pseudoV, reponse);
    try {
        StringList::saveToFile(pal.cheminConnectes(), pal.listeconnectes);
    } catch (const FileError& e) {
        erreurFichier(pal, e);
        return;
    }
    pal.ligneInscrite = 1;
    modeattente(pal);
}

void modeattente(Tpal& pal) {
    afficherjetons(pal);
    pal.TimerRezo->start();
    pal.imjetonV->hide();
    pal.imjetonR->hide();
    pal.mengo->setEnabled(false);
    pal.menreseau->setEnabled(false);
    pal.Paneljeton->setCaption(QStringLiteral("ATTENTE D'UN ADVERSAIRE "));
}

void TimerRezoTimer(Tpal& pal) {
    if (!lireOuQuitter(pal, pal.cheminConnectes(), pal.listeconnectes)) return;
    if (pal.listeconnectes.size() == 2) {
        pal.TimerRezo->stop();
        pal.dialogs().showMessage(
            pal.listeconnectes.at(1).left(10) + QStringLiteral(" vient de se connecter") + crlf +
            QStringLiteral("Vous pouvez commencer la partie") + crlf + QStringLiteral("Vous avez les verts"));
        pal.state.macouleur = Colour::green;
        pal.Paneljeton->setCaption(QString());
        pal.mengoClick();
    }
}

void deconnecter(Tpal& pal) {
    // Only a copy that holds a line of its own in the players file takes it out.
    if (pal.ligneInscrite == 0) return;
    const std::uint8_t maligne = pal.ligneInscrite;
    pal.ligneInscrite = 0;
    try {
        pal.listeconnectes = StringList::loadFromFile(pal.cheminConnectes());
    } catch (const FileOpenError&) {
        donneesintrouvables(pal);
        return;
    } catch (const FileError& e) {
        signaler(pal, e);
        return;
    }
    if (pal.listeconnectes.size() == 2)
        pal.listeconnectes.removeAt(maligne - 1);
    else
        pal.listeconnectes.clear();
    try {
        StringList::saveToFile(pal.cheminConnectes(), pal.listeconnectes);
    } catch (const FileError& e) {
        signaler(pal, e);
    }
}

void donneesintrouvables(Tpal& pal) {
    retourMonoposte(pal, QStringLiteral("Les données réseau sont introuvables"));
}

void TimerjeurezoTimer(Tpal& pal) {
    // A tick that comes during the opponent's fall waits for the next one.
    if (pal.chuteEnCours()) return;
    GameState& s = pal.state;
    QStringList jeu;
    if (!lireOuQuitter(pal, pal.cheminJeu(), jeu) ||
        !lireOuQuitter(pal, pal.cheminConnectes(), pal.listeconnectes))
        return;
    if (pal.listeconnectes.size() == 1) {
        pal.Timerjeurezo->stop();
        QLabel* adversaire = s.macouleur == Colour::green ? pal.pseudoR : pal.pseudoV;
        pal.ligneInscrite = 0;
        pal.dialogs().showMessage(adversaire->text().left(10) + QStringLiteral(" vient de se déconnecter") +
                                  crlf + QStringLiteral("Mode monoposte activé"));
        pal.menmonoposteClick(pal.menmonoposte);
        pal.listeconnectes.clear();
        try {
            StringList::saveToFile(pal.cheminConnectes(), pal.listeconnectes);
        } catch (const FileError& e) {
            signaler(pal, e);
        }
        return;
    }
    const auto L = static_cast<std::size_t>(jeu.size());
    if (L >= 1 && jeu.last() != QStringLiteral("fini")) {
        const bool adversaireDernier = moverOf(L, pal.starter()) != s.macouleur;
        // Only the move that follows the ones recorded here is taken: a file still holding an
        // earlier game waits until its starter empties it.
        if (adversaireDernier && L == static_cast<std::size_t>(nbcoups(s)) + 1) {
            const std::vector<std::string> fichier = depuisQt(jeu);
            const char codeAdverse = tokenCode(other(s.macouleur));
            if (!isValidRemoteMove(fichier, s.listejeu, nbcoups(s), codeAdverse)) {
                donneesinvalides(pal);
                return;
            }
            s.listejeu = fichier;
            coupadverse(pal);
            if (s.etat != Phase::gameOver) {
                changerjoueur(s);
                majpatientez(pal);
                afficherjetons(pal);
            }
        }
    }
    majtimerjeu(pal);
}

void coupadverse(Tpal& pal) {
    GameState& s = pal.state;
    Tpal::FallHold hold(pal);
    pal.btncoupprec->setEnabled(false);
    pal.btncoupsuiv->setEnabled(false);
    const std::size_t N = s.listejeu.size();
    if (N >= 2) affichercoup(pal, static_cast<std::uint8_t>(N - 2));
    // The poll has checked the file: the last line adds exactly one token to the one before.
    const std::optional<NewToken> jeton =
        newToken(N >= 2 ? s.listejeu[N - 2] : emptySnapshot(), s.listejeu.back());
    if (!jeton) return;
    const int c = jeton->column;
    pal.grille.setCell(c, 1, std::string(1, jeton->code));
    pal.pauseJeu();
    fairetomber(pal, c);
    if (s.joueur == Colour::green && s.macouleur == Colour::red) ++s.nbcoupsV;
    if (s.joueur == Colour::red && s.macouleur == Colour::green) ++s.nbcoupsR;
    majchaines(s, pal.grille);
    pal.grilleVue->update();
    affichernbjetons(pal);
    s.poscoup = nbcoups(s);
    majboutons(pal);
    afficherjetons(pal);
    testfinpartie(pal);
    if (s.etat == Phase::gameOver) {
        s.listejeu.push_back("fini");
        try {
            enregistrerJeu(pal);
        } catch (const FileError& e) {
            signaler(pal, e);
        }
    }
}

void effacerjeu(Tpal& pal) {
    pal.state.listejeu.clear();
    try {
        enregistrerJeu(pal);
    } catch (const FileError& e) {
        signaler(pal, e);
    }
}

} // namespace aligno
