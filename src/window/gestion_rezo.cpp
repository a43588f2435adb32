/*
 * Plays a game between two copies of the program through two shared text files, one listing the
 * players and one holding the successive positions of the game. connecter joins a waiting player
 * as red, or hands over to attenteadversaire, which registers this copy as green and polls until a
 * second line appears. In play, a second timer polls while the opponent is to move, and
 * coupadverse plays the move found. ligneInscrite holds the line this copy has in the players
 * file, 0 for none, and decides what deconnecter removes.
 */
#include "window/gestion_rezo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "platform/pseudo.h"
#include "platform/string_list.h"
#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "window/board_view.h"
#include "window/gestion_affichage.h"
#include "window/pal1.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno {

namespace {

const QString crlf = QStringLiteral("\r\n");

QStringList toQt(const std::vector<std::string>& lignes) {
    QStringList liste;
    liste.reserve(static_cast<qsizetype>(lignes.size()));
    for (const std::string& l : lignes)
        liste.append(QString::fromStdString(l));
    return liste;
}

std::vector<std::string> fromQt(const QStringList& liste) {
    std::vector<std::string> lignes;
    lignes.reserve(static_cast<std::size_t>(liste.size()));
    for (const QString& l : liste)
        lignes.push_back(l.toStdString());
    return lignes;
}

// A refused pseudo brings the prompt back; the box says why first, unless it is only too long.
bool acceptedPseudo(Dialogs& dialogs, const QString& pseudo) {
    const PseudoCheck check = checkPseudo(pseudo);
    if (!check.accepted && !check.why.isEmpty()) dialogs.showMessage(check.why);
    return check.accepted;
}

void setBold(QLabel* label) {
    QFont gras = label->font();
    gras.setBold(true);
    label->setFont(gras);
}

QTimer* pollTimer(QObject* parent, int intervalMs) {
    // Precise, so that a move reaches the other copy within the interval plus its fall.
    auto* timer = new QTimer(parent);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

NetworkPlay::NetworkPlay(Tpal& pal, int timerIntervalMs)
    : TimerRezo(pollTimer(&pal, timerIntervalMs)), Timerjeurezo(pollTimer(&pal, timerIntervalMs)), pal_(pal) {
    // The timer is also the context of its connection, so the lambda, which holds this, goes when
    // the timer does.
    QObject::connect(TimerRezo, &QTimer::timeout, TimerRezo, [this] { TimerRezoTimer(); });
    QObject::connect(Timerjeurezo, &QTimer::timeout, Timerjeurezo, [this] { TimerjeurezoTimer(); });
}

// The name is appended with no separator, so repertoire has to end with one.
QString NetworkPlay::cheminConnectes() const {
    return QString::fromStdString(pal_.state.repertoire) + QStringLiteral("Alignoconnectes.txt");
}

QString NetworkPlay::cheminJeu() const {
    return QString::fromStdString(pal_.state.repertoire) + QStringLiteral("AlignoJeu.txt");
}

void NetworkPlay::stopPolls() {
    TimerRezo->stop();
    Timerjeurezo->stop();
}

void NetworkPlay::showError(const FileError& e, const QString& intro) {
    const QString reason = QString::fromStdString(e.what());
    pal_.dialogs().showMessage(intro.isEmpty() ? reason : intro + crlf + reason);
}

bool NetworkPlay::enregistrer(const QString& path, const QStringList& lines,
                              const std::function<void()>& undo, const QString& intro) {
    try {
        StringList::saveToFile(path, lines);
        return true;
    } catch (const FileError& e) {
        // The undo runs before the message, so the state is already restored when the person reads
        // it.
        if (undo) undo();
        showError(e, intro);
        return false;
    }
}

// Writes the whole list each time, not just the latest position.
bool NetworkPlay::enregistrerJeu(const std::function<void()>& undo, const QString& intro) {
    return enregistrer(cheminJeu(), toQt(pal_.state.listejeu), undo, intro);
}

// Network play cannot go on: stop both polls and return to single-station mode, writing nothing.
void NetworkPlay::backToSingleStation(const QString& message) {
    // Both polls stop before the box opens, so no tick can come in while it is on screen. With
    // ligneInscrite at 0, deconnecter has nothing to take out and the players file stays as it is.
    stopPolls();
    ligneInscrite = 0;
    if (!message.isEmpty()) pal_.dialogs().showMessage(message);
    pal_.menmonoposteClick(pal_.menmonoposte);
}

void NetworkPlay::invalidData() {
    backToSingleStation(QStringLiteral("Les données réseau sont invalides") + crlf +
                        QStringLiteral("Mode monoposte activé"));
}

void NetworkPlay::donneesintrouvables() {
    backToSingleStation(QStringLiteral("Les données réseau sont introuvables"));
}

// Reads one shared file whole. A file that cannot be opened is left to the caller; any other
// failure has already ended network play when this returns echec.
NetworkPlay::Read NetworkPlay::read(const QString& chemin, QStringList& lignes) {
    try {
        lignes = StringList::loadFromFile(chemin);
        return Read::done;
    } catch (const FileOpenError&) {
        // Handlers are tried in order, so the general FileError has to come last. A file that
        // cannot be opened gets its own result because connecter reads it as nobody waiting,
        // whereas the polls give up.
        return Read::cannotOpen;
    } catch (const FileDataError&) {
        invalidData();
    } catch (const FileError& e) {
        backToSingleStation(QString::fromStdString(e.what()));
    }
    return Read::failed;
}

// The polls' read: a file that cannot be opened ends network play as well.
bool NetworkPlay::readOrLeave(const QString& chemin, QStringList& lignes) {
    switch (read(chemin, lignes)) {
    case Read::done:
        return true;
    case Read::cannotOpen:
        donneesintrouvables();
        break;
    case Read::failed:
        break;
    }
    return false;
}

void NetworkPlay::majtimerjeu() {
    const GameState& s = pal_.state;
    // There is something to wait for only while a network game is in play and the other colour is
    // to move.
    const bool actif = pal_.isNetwork() && s.joueur != s.macouleur && s.etat == Phase::inPlay;
    // Starting a running QTimer would begin its interval again, so repeated calls leave it alone.
    if (actif && !Timerjeurezo->isActive())
        Timerjeurezo->start();
    else if (!actif)
        Timerjeurezo->stop();
}

void NetworkPlay::majpatientez() {
    pal_.Paneljeton->setCaption(pal_.state.joueur == pal_.state.macouleur ? QString()
                                                                          : QStringLiteral("PATIENTEZ..."));
}

// A missing or empty players file makes this copy the first player; one line makes it the second.
// With two lines it goes back to single-station mode.
void NetworkPlay::connecter() {
    switch (read(cheminConnectes(), listeconnectes)) {
    case Read::cannotOpen:
        attenteadversaire();
        return;
    case Read::failed:
        return;
    case Read::done:
        break;
    }
    if (listeconnectes.isEmpty()) {
        attenteadversaire();
        return;
    }
    if (listeconnectes.size() >= 2) {
        // Two players are already paired: this copy has no place in their game.
        backToSingleStation(QStringLiteral("Une partie réseau est déjà en cours") + crlf +
                            QStringLiteral("Mode monoposte activé"));
        return;
    }
    const QString premiere = listeconnectes.at(0);
    // The comparison below uses this shortened name, while the full line is what gets written back
    // to the file.
    const QString pseudoattente = premiere.left(10);
    const QString invite = pseudoattente + QStringLiteral(" est connecté en attente d'un adversaire") + crlf +
                           QStringLiteral("Pour commencer la partie, entrez un pseudo") + crlf +
                           QStringLiteral("différent de 10 caractères maxi") + crlf +
                           QStringLiteral("Vous avez les rouges") + crlf +
                           QStringLiteral("Les verts commencent");
    QString monpseudo;
    for (;;) {
        const QString reponse = pal_.dialogs().inputBox(QStringLiteral("Connection"), invite, QString());
        // An empty answer always cancels, even when the waiting line itself is empty.
        if (reponse.isEmpty()) {
            pal_.menmonoposteClick(pal_.menmonoposte);
            return;
        }
        // The waiting player's own name is refused without a message, and the prompt simply
        // returns.
        if (reponse == pseudoattente || !acceptedPseudo(pal_.dialogs(), reponse)) continue;
        monpseudo = reponse;
        break;
    }
    listeconnectes = QStringList{premiere, monpseudo};
    // Leaving through single-station mode takes back the line if it was written.
    if (!enregistrer(cheminConnectes(), listeconnectes)) {
        pal_.menmonoposteClick(pal_.menmonoposte);
        return;
    }
    // Set only once the line is really in the file. The numbering starts at 1, so deconnecter will
    // remove index 1.
    ligneInscrite = 2;
    // The game file has to be there before the first poll, which ends network play if it cannot
    // open it.
    if (!enregistrerJeu()) {
        pal_.menmonoposteClick(pal_.menmonoposte);
        return;
    }
    // Set ahead of majtimerjeu and majpatientez, which both compare the player to move with this
    // colour.
    pal_.state.macouleur = Colour::red;
    setBold(pal_.pseudoR);
    pal_.setCaption(pal_.pseudoR, monpseudo);
    pal_.mengoClick();
    majtimerjeu();
    majpatientez();
}

void NetworkPlay::attenteadversaire() {
    const QString invite = QStringLiteral("Aucun adversaire disponible actuellement   ") + crlf +
                           QStringLiteral("Pour être averti de la connection d'un autre joueur,") + crlf +
                           QStringLiteral("entrez un pseudo de 10 caractères maxi");
    QString reponse;
    do {
        listeconnectes.clear();
        reponse = pal_.dialogs().inputBox(QStringLiteral("Connection"), invite, QString());
    } while (!acceptedPseudo(pal_.dialogs(), reponse));
    // Cancelling is tested after the loop, so an empty answer gets here only if checkPseudo
    // accepts it.
    if (reponse.isEmpty()) {
        pal_.menmonoposteClick(pal_.menmonoposte);
        // Set after the return to single-station mode, so these values stand whatever that step
        // did.
        pal_.state.etat = Phase::noGame;
        TimerRezo->stop();
        return;
    }
    listeconnectes.append(reponse);
    setBold(pal_.pseudoV);
    pal_.setCaption(pal_.pseudoV, reponse);
    if (!enregistrer(cheminConnectes(), listeconnectes)) {
        // No message here, as enregistrer has just shown the error.
        backToSingleStation(QString());
        return;
    }
    ligneInscrite = 1;
    modeattente();
}

void NetworkPlay::modeattente() {
    afficherjetons(pal_);
    TimerRezo->start();
    // Hidden after afficherjetons, so that nothing it draws can bring the marker back.
    pal_.imjetonV->hide();
    pal_.imjetonR->hide();
    // Neither a new game nor a second connection can be started from the menu while this copy
    // waits.
    pal_.mengo->setEnabled(false);
    pal_.menreseau->setEnabled(false);
    pal_.Paneljeton->setCaption(QStringLiteral("ATTENTE D'UN ADVERSAIRE "));
}

void NetworkPlay::TimerRezoTimer() {
    if (!readOrLeave(cheminConnectes(), listeconnectes)) return;
    if (listeconnectes.size() == 2) {
        // Stopped before the box, or a tick during it could announce the same opponent twice.
        TimerRezo->stop();
        pal_.dialogs().showMessage(listeconnectes.at(1).left(10) + QStringLiteral(" vient de se connecter") +
                                   crlf + QStringLiteral("Vous pouvez commencer la partie") + crlf +
                                   QStringLiteral("Vous avez les verts"));
        pal_.state.macouleur = Colour::green;
        pal_.Paneljeton->setCaption(QString());
        pal_.mengoClick();
    }
}

void NetworkPlay::deconnecter() {
    // Only a copy that holds a line of its own in the players file takes it out.
    if (ligneInscrite == 0) return;
    // The number is copied and reset first: if the read fails, the way back to single-station mode
    // may call this method again, and it then returns at once.
    const std::uint8_t maligne = ligneInscrite;
    ligneInscrite = 0;
    try {
        listeconnectes = StringList::loadFromFile(cheminConnectes());
    } catch (const FileOpenError&) {
        donneesintrouvables();
        return;
    } catch (const FileError& e) {
        showError(e);
        return;
    }
    if (listeconnectes.size() == 2)
        listeconnectes.removeAt(maligne - 1);
    else
        listeconnectes.clear();
    enregistrer(cheminConnectes(), listeconnectes);
}

void NetworkPlay::TimerjeurezoTimer() {
    // A tick that comes during the opponent's fall waits for the next one.
    if (pal_.fallInProgress()) return;
    GameState& s = pal_.state;
    QStringList jeu;
    // The first read that fails has already ended network play, so the second is not tried.
    if (!readOrLeave(cheminJeu(), jeu) || !readOrLeave(cheminConnectes(), listeconnectes)) return;
    if (listeconnectes.size() == 1) {
        Timerjeurezo->stop();
        QLabel* adversaire = s.macouleur == Colour::green ? pal_.pseudoR : pal_.pseudoV;
        // With no line held, leaving does not touch the file; this copy empties it itself below.
        ligneInscrite = 0;
        pal_.dialogs().showMessage(adversaire->text().left(10) + QStringLiteral(" vient de se déconnecter") +
                                   crlf + QStringLiteral("Mode monoposte activé"));
        pal_.menmonoposteClick(pal_.menmonoposte);
        listeconnectes.clear();
        enregistrer(cheminConnectes(), listeconnectes);
        return;
    }
    const auto L = static_cast<std::size_t>(jeu.size());
    // An empty file holds no move yet, and its size is tested first because last() needs an
    // element. A closing "fini" is a marker, not a position.
    if (L >= 1 && jeu.last() != QStringLiteral("fini")) {
        // With 4 moves recorded here, a file of 5 lines is taken if the opponent made the fifth. A
        // file of 4 brings nothing new, and one of 6 is left alone.
        const bool adversaireDernier = moverOf(L, pal_.starter()) != s.macouleur;
        // Only the move that follows the ones recorded here is taken: a file still holding an
        // earlier game waits until its starter empties it.
        if (adversaireDernier && L == static_cast<std::size_t>(nbcoups(s)) + 1) {
            const std::vector<std::string> fichier = fromQt(jeu);
            const char codeAdverse = tokenCode(other(s.macouleur));
            if (!isValidRemoteMove(fichier, s.listejeu, nbcoups(s), codeAdverse)) {
                invalidData();
                return;
            }
            // Replaced only after the check, and before coupadverse, which finds the move by
            // comparing the last two positions.
            s.listejeu = fichier;
            coupadverse();
            // The turn passes only if that move did not end the game.
            if (s.etat != Phase::gameOver) {
                changerjoueur(s);
                majpatientez();
                afficherjetons(pal_);
            }
        }
    }
    // Once the turn has come back to this copy, this stops the poll; otherwise it goes on.
    majtimerjeu();
}

void NetworkPlay::coupadverse() {
    GameState& s = pal_.state;
    Tpal::FallHold hold(pal_);
    // Off during the fall, so that stepping through the moves cannot change the board under the
    // token.
    pal_.btncoupprec->setEnabled(false);
    pal_.btncoupsuiv->setEnabled(false);
    const std::size_t N = s.listejeu.size();
    // Puts the board back to the position before the new move, as the player may be looking at an
    // older one. With 5 positions, that is index 3. A first move has none before it and is
    // compared with an empty board.
    if (N >= 2) affichercoup(pal_, static_cast<std::uint8_t>(N - 2));
    // The poll has checked the file: the last line adds exactly one token to the one before.
    const std::optional<NewToken> jeton =
        newToken(N >= 2 ? s.listejeu[N - 2] : emptySnapshot(), s.listejeu.back());
    if (!jeton) return;
    const int c = jeton->column;
    // Row 1 is the top row of play, from which fallDown brings the token down.
    pal_.grille.setCell(c, 1, std::string(1, jeton->code));
    pal_.pauseStep();
    fallDown(pal_, c);
    // The player to move is still the opponent here, as the caller changes it afterwards; only the
    // opponent's count goes up.
    if (s.joueur == Colour::green && s.macouleur == Colour::red) ++s.nbcoupsV;
    if (s.joueur == Colour::red && s.macouleur == Colour::green) ++s.nbcoupsR;
    majchaines(s, pal_.grille);
    pal_.grilleVue->update();
    affichernbjetons(pal_);
    s.poscoup = nbcoups(s);
    majboutons(pal_);
    afficherjetons(pal_);
    testfinpartie(pal_);
    if (s.etat == Phase::gameOver) {
        // Written by the copy that receives the final move. From then on, a poll takes no move
        // from this file.
        s.listejeu.push_back("fini");
        enregistrerJeu();
    }
}

// Emptying the list and the file together leaves a poll with no line to take until a first move is
// written.
void NetworkPlay::effacerjeu() {
    pal_.state.listejeu.clear();
    enregistrerJeu();
}

} // namespace aligno
