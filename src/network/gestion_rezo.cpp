#include "network/gestion_rezo.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

#include "network/protocol.h"
#include "platform/pseudo.h"
#include "platform/string_list.h"
#include "platform/texts.h"
#include "rules/gestion_jeu.h"
#include "rules/history.h"

namespace aligno {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Why network play ends here, above the line that says where the player now is.
QString monoposteActive(const QString& pourquoi) {
    return pourquoi + crlf + Texts::tr("Mode monoposte activé");
}

QString partieEnCours() {
    return monoposteActive(Texts::tr("Une partie réseau est déjà en cours"));
}

QString titreConnection() {
    return Texts::tr("Connection");
}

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

// Waits until more than `ms` milliseconds have passed, handling events meanwhile: the moment a
// leave gives a copy leaving at the same time to write its own file.
void pause(int ms) {
    QElapsedTimer depuis;
    depuis.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (depuis.elapsed() <= ms) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(std::max<qint64>(ms + 1 - depuis.elapsed(), 1)), Qt::PreciseTimer,
                           &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QTimer* pollTimer(QObject* parent, int intervalMs) {
    // Precise, so that a move reaches the other copy within the interval plus its fall.
    auto* timer = new QTimer(parent);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace
NetworkPlay::NetworkPlay(Game& game, Hold& hold, std::function<Dialogs&()> dialogs, QObject* parent,
                         const Options& options)
    : TimerRezo(pollTimer(parent, options.timerIntervalMs)),
      Timerjeurezo(pollTimer(parent, options.timerIntervalMs)),
      partnerWatch(pollTimer(parent, options.timerIntervalMs)), repertoire(options.repertoire),
      lifeTimer(pollTimer(parent, options.timerIntervalMs)), game_(game), hold_(hold),
      dialogs_(std::move(dialogs)), files_(options.sharedFilesLimitMs, options.fileOperations),
      filesFin_(options.sharedFilesLimitMs, options.fileOperations), leaveCheckMs_(options.leaveCheckMs),
      vie_(protocol::syncRootMarks()), watch_(options.livenessMs), writeMs_(options.signOfLifeWriteMs),
      demarrage_(options.bootId.isEmpty() ? bootId() : options.bootId) {
    horloge_.start();
    game_.setTransport(this);
    // A load or a save that stopped answering in time still runs: drops and ticks wait for it.
    hold_.setLingering([this] { return files_.busy(); });
    QObject::connect(TimerRezo, &QTimer::timeout, TimerRezo, [this] { TimerRezoTimer(); });
    QObject::connect(Timerjeurezo, &QTimer::timeout, Timerjeurezo, [this] { TimerjeurezoTimer(); });
    QObject::connect(partnerWatch, &QTimer::timeout, partnerWatch, [this] { partnerTick(); });
    QObject::connect(lifeTimer, &QTimer::timeout, lifeTimer, [this] { lifeTick(); });
    QObject::connect(&files_, &SharedFiles::answeredLate, &files_, [this] { leaveLate(); });
    watchFolder_ = options.watchFolder;
    folderWatch = new FolderWatch(parent);
    soon_ = new QTimer(parent);
    soon_->setSingleShot(true);
    QObject::connect(folderWatch, &FolderWatch::changed, soon_, [this] {
        soonTries_ = 0;
        soon_->start(0);
    });
    QObject::connect(soon_, &QTimer::timeout, soon_, [this] { folderChanged(); });
    QObject::connect(&game_, &Game::controlsChanged, soon_, [this] { refreshNews(); });
}

NetworkPlay::~NetworkPlay() {
    // The watch and the news outlive this object as the window's children: they say nothing more.
    QObject::disconnect(&game_, nullptr, soon_, nullptr);
    folderWatch->stop();
    soon_->stop();
    game_.setTransport(nullptr);
    hold_.setLingering({});
}

QString NetworkPlay::cheminConnectes() const {
    return repertoire + QStringLiteral("Alignoconnectes.txt");
}

QString NetworkPlay::cheminJeu() const {
    return repertoire + QStringLiteral("AlignoJeu.txt");
}

void NetworkPlay::stopPolls() {
    TimerRezo->stop();
    Timerjeurezo->stop();
    partnerWatch->stop();
    lifeTimer->stop();
}

void NetworkPlay::showError(const QString& reason, const QString& intro) {
    dialogs_().showMessage(intro.isEmpty() ? reason : intro + crlf + reason);
}

// The interface waits for the share under the game's hold. An operation still running (a hung
// share) starts nothing.
SharedFiles::Result NetworkPlay::load(const QString& chemin) {
    SharedFiles* files = sharedFiles();
    if (files == nullptr) return {SharedFiles::Outcome::busy, {}, {}};
    const Hold::Scope wait(hold_, Hold::Wait::share);
    return files->load(chemin, waiting_);
}

SharedFiles::Result NetworkPlay::save(const QString& chemin, const QStringList& lignes) {
    SharedFiles* files = sharedFiles();
    if (files == nullptr) return {SharedFiles::Outcome::busy, {}, {}};
    const Hold::Scope wait(hold_, Hold::Wait::share);
    // Told before: its change may show while the save is still awaited.
    folderWatch->ownWrite(chemin.mid(chemin.lastIndexOf(QLatin1Char('/')) + 1));
    return files->save(chemin, lignes, waiting_);
}

// The session's end may come in the middle of a read waited for with events, which cannot end
// before the handler returns: the leave then goes through a worker of its own.
SharedFiles* NetworkPlay::sharedFiles() {
    if (!files_.busy()) return &files_;
    if (waiting_ == SharedFiles::Waiting::withoutEvents && !filesFin_.busy()) return &filesFin_;
    return nullptr;
}

bool NetworkPlay::enregistrer(const QString& path, const QStringList& lines,
                              const std::function<void()>& undo, const QString& intro) {
    const SharedFiles::Result r = save(path, lines);
    if (r.ok()) return true;
    if (undo) undo();
    if (r.outcome == SharedFiles::Outcome::notAnswering || r.outcome == SharedFiles::Outcome::busy)
        notAnswering();
    else
        showError(r.message, intro);
    return false;
}

bool NetworkPlay::enregistrerJeu(const std::function<void()>& undo, const QString& intro) {
    return enregistrer(cheminJeu(), toQt(game_.state().listejeu), undo, intro);
}

// Network play cannot go on: stop the polls and return to single-station mode, writing nothing.
void NetworkPlay::backToSingleStation(const QString& message) {
    stopPolls();
    folderWatch->stop();
    endLife();
    ligneInscrite = 0;
    attenteFini_ = false;
    if (!message.isEmpty()) dialogs_().showMessage(message);
    game_.choisirContexte(Mode::singleStation);
}

// The game cannot go on: this copy's line leaves the players file first, so that the partner is
// told at its next tick and the folder is free for the next pairing.
void NetworkPlay::invalidData() {
    stopPolls();
    if (ligneInscrite != 0) {
        const QString mienne = ownLine();
        ligneInscrite = 0;
        leave(mienne, false);
    }
    backToSingleStation(monoposteActive(Texts::tr("Les données réseau sont invalides")));
}

void NetworkPlay::notAnswering() {
    if (ligneInscrite != 0) ligneLaissee_ = ownLine();
    backToSingleStation(monoposteActive(Texts::tr("Le dossier partagé ne répond pas")));
}

// The share answers again: the partner, still waiting, learns that this copy has gone.
void NetworkPlay::leaveLate() {
    const QString mienne = std::exchange(ligneLaissee_, QString());
    if (mienne.isEmpty() || ligneInscrite != 0 || waiting_ == SharedFiles::Waiting::withoutEvents) return;
    leave(mienne, false);
}

void NetworkPlay::donneesintrouvables() {
    backToSingleStation(Texts::tr("Les données réseau sont introuvables"));
}

// Reads one shared file whole. A file that cannot be opened is left to the caller; any other
// failure has already ended network play when this returns failed.
NetworkPlay::Read NetworkPlay::read(const QString& chemin, QStringList& lignes) {
    const SharedFiles::Result r = load(chemin);
    switch (r.outcome) {
    case SharedFiles::Outcome::done:
        lignes = r.lines;
        if (chemin == cheminConnectes()) watch_.readPlayers(now(), lignes, heureConnectes_);
        return Read::done;
    case SharedFiles::Outcome::openError:
        return Read::cannotOpen;
    case SharedFiles::Outcome::dataError:
        invalidData();
        break;
    case SharedFiles::Outcome::error:
        backToSingleStation(r.message);
        break;
    case SharedFiles::Outcome::notAnswering:
    case SharedFiles::Outcome::busy:
        notAnswering();
        break;
    }
    return Read::failed;
}

// The polls' read: a file that cannot be opened ends network play as well.
bool NetworkPlay::readOrLeave(const QString& chemin, QStringList& lignes) {
    switch (read(chemin, lignes)) {
    case Read::done:
        introuvables_.removeAll(chemin);
        return true;
    case Read::cannotOpen:
        if (protocol::onOpenFailure(synchroDite_, introuvables_.contains(chemin)) ==
            protocol::OpenFailure::lookAgain) {
            introuvables_.append(chemin);
            return false;
        }
        introuvables_.clear();
        donneesintrouvables();
        break;
    case Read::failed:
        break;
    }
    return false;
}

void NetworkPlay::majtimerjeu() {
    const GameState& s = game_.state();
    const bool actif =
        game_.isNetwork() && s.etat == Phase::inPlay && (s.joueur != s.macouleur || attenteFini_);
    if (actif && !Timerjeurezo->isActive())
        Timerjeurezo->start();
    else if (!actif)
        Timerjeurezo->stop();
    const bool veille = game_.isNetwork() && ligneInscrite != 0 && !TimerRezo->isActive() && !actif;
    if (veille && !partnerWatch->isActive())
        partnerWatch->start();
    else if (!veille)
        partnerWatch->stop();
}

QString NetworkPlay::ownLine() const {
    return ligneInscrite >= 1 && ligneInscrite <= attendu_.size() ? attendu_.at(ligneInscrite - 1)
                                                                  : QString();
}

QString NetworkPlay::partnerLine() const {
    return attendu_.size() == 2 && ligneInscrite >= 1 ? attendu_.at(2 - ligneInscrite) : QString();
}

void NetworkPlay::newPairing() {
    finiEcrit_ = false;
    attenteFini_ = false;
    jeuRefuse_.reset();
    connectesInattendus_.reset();
}

std::optional<QString> NetworkPlay::askWaitingPseudo() {
    const QString invite = Texts::tr("Aucun adversaire disponible actuellement   ") + crlf +
                           Texts::tr("Pour être averti de la connection d'un autre joueur,") + crlf +
                           Texts::tr("entrez un pseudo de 10 caractères maxi");
    QString reponse;
    do {
        reponse = dialogs_().inputBoxOffering(titreConnection(), invite, pseudoOffert);
    } while (!acceptedPseudo(dialogs_(), reponse));
    if (reponse.isEmpty()) return std::nullopt;
    return reponse;
}

std::optional<QString> NetworkPlay::askJoiningPseudo(const QString& premiere) {
    const QString pseudoattente = premiere.left(10);
    const QString invite =
        pseudoattente + Texts::tr(" est connecté en attente d'un adversaire") + crlf +
        Texts::tr("Pour commencer la partie, entrez un pseudo") + crlf +
        Texts::tr("différent de 10 caractères maxi") + crlf +
        // The line above reads as "different from 10 characters": said plainly.
        Texts::tr("(c'est-à-dire autre que « %1 », et de 10 caractères au plus)").arg(pseudoattente) + crlf +
        Texts::tr("Vous avez les rouges") + crlf + Texts::tr("Les verts commencent");
    for (;;) {
        const QString reponse = dialogs_().inputBoxOffering(
            titreConnection(), invite, pseudoOffert == pseudoattente ? QString() : pseudoOffert);
        // An empty answer always cancels, even when the waiting line itself is empty.
        if (reponse.isEmpty()) return std::nullopt;
        if (reponse == pseudoattente) {
            dialogs_().showMessage(Texts::tr("Ce pseudo est déjà pris par le joueur en attente"));
            continue;
        }
        if (!acceptedPseudo(dialogs_(), reponse)) continue;
        return reponse;
    }
}

// The prompt stays open as long as the player likes: what it decided on may be stale by the
// answer. The players file is read again then, and the decision made on what it holds.
void NetworkPlay::connecter() {
    const bool memeVie = std::exchange(memeVie_, false);
    // Never another folder in its place: the root, the current folder, a name cut short.
    if (repertoire.isEmpty()) {
        backToSingleStation(
            monoposteActive(Texts::tr("Jeu en réseau impossible : le dossier du programme est inconnu") +
                            crlf + Texts::tr("(introuvable, nom illisible ou de plus de 255 octets)")));
        return;
    }
    if (!memeVie || !moi_) {
        if (moi_) endLife();
        idVie_ = protocol::signOfLifeId(QRandomGenerator::global()->generate64());
        watch_.forget();
        ecritureDite_ = false;
    }
    lookNow();
    lifeTimer->start();
    if (watchFolder_)
        folderWatch->watch(repertoire,
                           {QStringLiteral("Alignoconnectes.txt"), QStringLiteral("AlignoJeu.txt")});
    QStringList lu;
    if (read(cheminConnectes(), lu) == Read::failed) return;
    lu = presentLines(lu);
    for (;;) {
        const protocol::Arrival arrivee = protocol::onReseau(lu);
        if (arrivee == protocol::Arrival::full) {
            backToSingleStation(partieEnCours());
            return;
        }
        const bool rejoindre = arrivee == protocol::Arrival::join;
        const std::optional<QString> pseudo = rejoindre ? askJoiningPseudo(lu.at(0)) : askWaitingPseudo();
        if (!pseudo) {
            game_.choisirContexte(Mode::singleStation);
            if (!rejoindre) TimerRezo->stop();
            return;
        }
        QStringList maintenant;
        switch (read(cheminConnectes(), maintenant)) {
        case Read::failed:
            return;
        case Read::cannotOpen:
            maintenant.clear();
            break;
        case Read::done:
            maintenant = presentLines(maintenant);
            break;
        }
        switch (protocol::afterPrompt(rejoindre, lu, maintenant)) {
        case protocol::AfterPrompt::wait:
            startLife(*pseudo);
            attenteadversaire(*pseudo);
            return;
        case protocol::AfterPrompt::join:
            startLife(*pseudo);
            join(lu.at(0), *pseudo);
            return;
        case protocol::AfterPrompt::askAgain:
            lu = maintenant;
            break;
        }
    }
}

void NetworkPlay::join(const QString& premiere, const QString& monpseudo) {
    listeconnectes = QStringList{premiere, monpseudo};
    // Leaving through single-station mode takes back the line if it was written.
    if (!enregistrer(cheminConnectes(), listeconnectes)) {
        if (game_.isNetwork()) game_.choisirContexte(Mode::singleStation);
        return;
    }
    ligneInscrite = 2;
    attendu_ = listeconnectes;
    paired();
    newPairing();
    if (!enregistrerJeu()) {
        if (game_.isNetwork()) game_.choisirContexte(Mode::singleStation);
        return;
    }
    game_.setPseudoBold(Colour::red, true);
    game_.setPseudo(Colour::red, monpseudo);
    game_.apparier(Colour::red);
    majtimerjeu();
    game_.majpatientez();
}

void NetworkPlay::attenteadversaire(const QString& pseudo) {
    listeconnectes = QStringList{pseudo};
    game_.setPseudoBold(Colour::green, true);
    game_.setPseudo(Colour::green, pseudo);
    if (!enregistrer(cheminConnectes(), listeconnectes)) {
        if (game_.isNetwork()) backToSingleStation(QString());
        return;
    }
    ligneInscrite = 1;
    attendu_ = listeconnectes;
    newPairing();
    // Read back before the person is told: a share may have kept another copy's write over ours.
    QStringList relu;
    inscriptionVue_ = read(cheminConnectes(), relu) == Read::done && relu == attendu_;
    if (!game_.isNetwork() || ligneInscrite == 0) return;
    modeattente();
}

void NetworkPlay::modeattente() {
    game_.afficherjetons();
    TimerRezo->start();
    game_.setMarker(Colour::noColour);
    Commands c = game_.commands();
    c.go = false;
    c.reseau = false;
    game_.setCommands(c);
    // Until a read shows this copy's registration, nothing is said yet.
    game_.setCaption(inscriptionVue_ ? Caption{Caption::Says::awaitingPartner} : Caption{});
}

void NetworkPlay::TimerRezoTimer() {
    if (hold_.busy()) return;
    QStringList lignes;
    if (!readOrLeave(cheminConnectes(), lignes)) return;
    const protocol::Waiting decision =
        protocol::whileWaiting(lignes, attendu_, ownLine(), connectesInattendus_);
    if (decision == protocol::Waiting::seenOnce) {
        connectesInattendus_ = lignes;
        return;
    }
    connectesInattendus_.reset();
    switch (decision) {
    case protocol::Waiting::partnerArrived:
        TimerRezo->stop();
        listeconnectes = lignes;
        attendu_ = lignes;
        paired();
        dialogs_().showMessage(lignes.at(1).left(10) + Texts::tr(" vient de se connecter") + crlf +
                               Texts::tr("Vous pouvez commencer la partie") + crlf +
                               Texts::tr("Vous avez les verts"));
        game_.setCaption({});
        game_.apparier(Colour::green);
        majtimerjeu();
        return;
    case protocol::Waiting::unchanged:
        if (!std::exchange(inscriptionVue_, true)) game_.setCaption({Caption::Says::awaitingPartner});
        return;
    case protocol::Waiting::seenOnce:
        return;
    case protocol::Waiting::rewriteOwnLine:
        enregistrer(cheminConnectes(), attendu_);
        return;
    case protocol::Waiting::joinTheOther:
        TimerRezo->stop();
        // The person is told why the prompt comes back: their registration is gone.
        dialogs_().showMessage(
            Texts::tr("L'inscription de %1 a pris la place de la vôtre").arg(lignes.at(0).left(10)));
        if (!game_.isNetwork() || ligneInscrite == 0) return;
        ligneInscrite = 0;
        game_.setPseudoBold(Colour::green, false);
        game_.setPseudo(Colour::green, QString());
        memeVie_ = true;
        connecter();
        return;
    case protocol::Waiting::full:
        TimerRezo->stop();
        ligneInscrite = 0;
        backToSingleStation(partieEnCours());
        return;
    }
}

// This copy's line taken out of `lignes`, no other line touched. False when it held none.
bool NetworkPlay::takeLineOut(QStringList& lignes, const QString& mienne) const {
    return !mienne.isEmpty() && lignes.removeAll(mienne) > 0;
}

// Saves the players file with this copy's line taken out. A share with no room even for that (a
// full disk of a kind that cannot write a file over) gets the file emptied: an empty file takes
// no room, and the partner reads it as this copy's departure too. With `montrer`, a failure of
// both is shown as enregistrer shows it.
bool NetworkPlay::saveLeave(const QStringList& lignes, bool montrer) {
    const SharedFiles::Result r = save(cheminConnectes(), lignes);
    if (r.ok()) return true;
    if (r.outcome == SharedFiles::Outcome::error && !lignes.isEmpty() && save(cheminConnectes(), {}).ok())
        return true;
    if (!montrer) return false;
    if (r.outcome == SharedFiles::Outcome::notAnswering || r.outcome == SharedFiles::Outcome::busy)
        notAnswering();
    else
        showError(r.message);
    return false;
}

// Takes `mienne` out of the players file as it is now. With `verifier`, reads it again a moment
// later: two copies leaving at once each write the line the other took out.
void NetworkPlay::leave(const QString& mienne, bool verifier) {
    for (int essai = 0; essai < (verifier ? 2 : 1); ++essai) {
        const SharedFiles::Result r = load(cheminConnectes());
        if (!r.ok()) return;
        QStringList lignes = r.lines;
        if (takeLineOut(lignes, mienne) && !saveLeave(lignes, false)) return;
        if (!verifier || waiting_ == SharedFiles::Waiting::withoutEvents || essai > 0) return;
        pause(leaveCheckMs_);
    }
}

void NetworkPlay::deconnecter() {
    // Only a copy that holds a line of its own in the players file takes it out.
    if (ligneInscrite == 0) return;
    const QString mienne = ownLine();
    ligneInscrite = 0;
    // A poll that ran in the waits below would read this copy's own departure as the partner's.
    stopPolls();
    endLife();
    const SharedFiles::Result r = load(cheminConnectes());
    switch (r.outcome) {
    case SharedFiles::Outcome::done:
        break;
    case SharedFiles::Outcome::openError:
        donneesintrouvables();
        return;
    case SharedFiles::Outcome::notAnswering:
    case SharedFiles::Outcome::busy:
        notAnswering();
        return;
    default:
        showError(r.message);
        return;
    }
    QStringList lignes = r.lines;
    if (takeLineOut(lignes, mienne) && !saveLeave(lignes, true)) {
        lignesARetirer_ = QStringList{mienne};
        lifeTimer->start();
        return;
    }
    // Read again a moment later, the program's end included: a partner leaving in the same instant
    // (a session that ends takes both) writes back the line this copy took out, and the last of the
    // two to look takes it out again, so that no line outlives both copies.
    if (waiting_ != SharedFiles::Waiting::withoutEvents) {
        pause(leaveCheckMs_);
        leave(mienne, false);
        return;
    }
    // At the session's end the partner is likely ending too, its write slowed by the same load:
    // looked at a few times, until the partner's line has gone as well.
    const QStringList restantes = lignes;
    for (int essai = 0; essai < 3; ++essai) {
        std::this_thread::sleep_for(std::chrono::milliseconds(leaveCheckMs_));
        const SharedFiles::Result relu = load(cheminConnectes());
        if (!relu.ok()) return;
        QStringList encore = relu.lines;
        if (takeLineOut(encore, mienne) && !saveLeave(encore, false)) return;
        if (std::none_of(restantes.begin(), restantes.end(),
                         [&](const QString& l) { return encore.contains(l); }))
            return;
    }
}

// While paired. Returns false when network play has ended here.
bool NetworkPlay::partnerStillThere(const QStringList& lignes) {
    const protocol::Paired decision =
        protocol::whilePaired(lignes, attendu_, ownLine(), partnerLine(), connectesInattendus_);
    if (decision == protocol::Paired::seenOnce) {
        connectesInattendus_ = lignes;
        return true;
    }
    connectesInattendus_.reset();
    switch (decision) {
    case protocol::Paired::unchanged:
    case protocol::Paired::seenOnce:
    case protocol::Paired::stillThere:
        return true;
    case protocol::Paired::rewritePair:
        return enregistrer(cheminConnectes(), attendu_);
    case protocol::Paired::placeTaken:
        ligneInscrite = 0;
        backToSingleStation(partieEnCours());
        return false;
    case protocol::Paired::partnerGone:
        partnerLeft(lignes);
        return false;
    case protocol::Paired::crossed:
        return uncross(lignes);
    }
    return true;
}

// Each copy joined the other (each took the other for the one waiting): both would wait for the
// greens' first move for ever. The file's order decides, as it does for a copy of today, while no
// move is played; after a move the two histories cannot be told apart soundly.
bool NetworkPlay::uncross(const QStringList& lignes) {
    const GameState& s = game_.state();
    if (nbcoups(s) != 0 || !s.listejeu.empty() || s.etat != Phase::inPlay) {
        invalidData();
        return false;
    }
    const QString mienne = ownLine();
    attendu_ = lignes;
    listeconnectes = lignes;
    ligneInscrite = lignes.at(0) == mienne ? 1 : 2;
    const Colour couleur = ligneInscrite == 1 ? Colour::green : Colour::red;
    game_.setPseudoBold(other(couleur), false);
    game_.setPseudoBold(couleur, true);
    if (couleur == Colour::green)
        dialogs_().showMessage(lignes.at(1).left(10) + Texts::tr(" vient de se connecter") + crlf +
                               Texts::tr("Vous pouvez commencer la partie") + crlf +
                               Texts::tr("Vous avez les verts"));
    if (!game_.isNetwork()) return false;
    // The game in play, of no move, ends and the same first game starts again with this colour.
    game_.apparier(couleur);
    game_.apparier(couleur);
    majtimerjeu();
    return false;
}

void NetworkPlay::partnerLeft(QStringList lignes) {
    stopPolls();
    const QString mienne = ownLine();
    ligneInscrite = 0;
    attenteFini_ = false;
    endLife();
    const QString adversaire = game_.pseudo(other(game_.state().macouleur));
    const QString message = monoposteActive(adversaire.left(10) + Texts::tr(" vient de se déconnecter"));
    // This copy's line goes too, so that the next RESEAU on either side finds the file free.
    listeconnectes = lignes;
    if (takeLineOut(listeconnectes, mienne)) save(cheminConnectes(), listeconnectes);
    dialogs_().showMessage(message);
    game_.choisirContexte(Mode::singleStation);
}

void NetworkPlay::partnerTick() {
    if (hold_.busy() || ligneInscrite == 0) return;
    QStringList lignes;
    if (!readOrLeave(cheminConnectes(), lignes)) return;
    if (partnerStillThere(lignes)) lookForNextGame();
}

// A game file that this copy cannot accept ends network play once read the same on two ticks,
// unless the partner's sign of life explains it: a partner that left (and may be back under a new
// id) explains a game file it emptied, and a synchronised folder may bring that sign a little later.
void NetworkPlay::refused(const QStringList& jeu) {
    if (!jeuRefuse_) refuseA_ = now();
    if (!protocol::readTwice(jeu, jeuRefuse_)) {
        jeuRefuse_ = jeu;
        return;
    }
    // The signs of life as they are now, not as the last tick of their own timer saw them.
    lookNow();
    if (!game_.isNetwork() || ligneInscrite == 0) return;
    const QString adversaire = partnerLine();
    switch (protocol::onRefusedGameFile(watch_.of(adversaire, now()), watch_.anotherAlive(adversaire, now()),
                                        watch_.followedMissing(adversaire), synchroDite_, now() - refuseA_,
                                        watch_.liveness())) {
    case protocol::Refusal::lookAgain:
        return;
    case protocol::Refusal::partnerLeft:
        jeuRefuse_.reset();
        partnerReturned(true);
        return;
    case protocol::Refusal::partnerReturned:
        jeuRefuse_.reset();
        partnerReturned();
        return;
    case protocol::Refusal::invalid:
        jeuRefuse_.reset();
        invalidData();
        return;
    }
}

// The starter of the next game, before it empties the game file.
void NetworkPlay::gameFileForFini(const QStringList& jeu) {
    const protocol::Fini decision = protocol::whileAwaitingFini(fromQt(jeu), game_.state().listejeu);
    switch (decision) {
    case protocol::Fini::waiting:
        jeuRefuse_.reset();
        majtimerjeu();
        return;
    case protocol::Fini::refused:
        refused(jeu);
        majtimerjeu();
        return;
    case protocol::Fini::emptied:
    case protocol::Fini::seen:
        break;
    }
    // The other copy has seen the end of the last game: the file is this copy's to empty.
    jeuRefuse_.reset();
    attenteFini_ = false;
    if (decision == protocol::Fini::emptied)
        game_.viderListejeu();
    else
        effacerjeu();
    if (!game_.isNetwork()) return;
    game_.majpatientez();
    game_.afficherjetons();
    majtimerjeu();
}

void NetworkPlay::TimerjeurezoTimer() {
    // A tick that comes during a fall or a read still running waits for the next one.
    if (hold_.busy()) return;
    const GameState& s = game_.state();
    QStringList jeu;
    QStringList lignes;
    if (!readOrLeave(cheminJeu(), jeu) || !readOrLeave(cheminConnectes(), lignes)) return;
    if (!partnerStillThere(lignes)) return;
    if (attenteFini_) {
        gameFileForFini(jeu);
        return;
    }
    const std::vector<std::string> fichier = fromQt(jeu);
    switch (protocol::onGameFile(fichier, s.listejeu, nbcoups(s), s.macouleur)) {
    case protocol::GameFile::waiting:
        jeuRefuse_.reset();
        break;
    case protocol::GameFile::remoteMove:
        jeuRefuse_.reset();
        // Its move is its life as much as its sign of life, which a sync service may hold back.
        partenaireVuA_ = now();
        timing_.received(now());
        watch_.waitOn(partnerLine(), now());
        // The move is played through the game's own move entry, which then passes the turn to
        // this copy unless the move ended the game.
        coupadverse(fichier);
        if (!game_.isNetwork()) return;
        break;
    case protocol::GameFile::refused:
        refused(jeu);
        if (!game_.isNetwork()) return;
        break;
    }
    majtimerjeu();
}

void NetworkPlay::coupadverse(const std::vector<std::string>& jeu) {
    const std::size_t N = jeu.size();
    // The poll has checked the file: the last line adds exactly one token to the one before.
    const std::optional<NewToken> jeton = newToken(N >= 2 ? jeu[N - 2] : emptySnapshot(), jeu.back());
    if (!jeton) return;
    game_.jouer(jeton->column, PlayedBy::partner);
    if (game_.state().etat != Phase::gameOver) return;
    // Only over the final move as read: a copy that already began the next game keeps it.
    const std::vector<std::string> partie = game_.state().listejeu;
    game_.ajouterFini();
    finiEcrit_ = false;
    // "fini" says the final move was seen: written once its token has come to rest, before any
    // command chosen during its fall.
    hold_.whenLanded([this, partie] {
        if (ligneInscrite == 0 || !game_.isNetwork()) return;
        const SharedFiles::Result r = load(cheminJeu());
        if (protocol::writesFini(r.ok(), fromQt(r.lines), partie)) finiEcrit_ = enregistrerJeu();
    });
}

void NetworkPlay::effacerjeu() {
    game_.viderListejeu();
    finiEcrit_ = false;
    enregistrerJeu();
}

void NetworkPlay::quitter() {
    if (ligneInscrite == 0) return;
    stopPolls();
    deconnecter();
}

bool NetworkPlay::transmettre(const std::vector<std::string>& listejeu, const std::function<void()>& undo,
                              const QString& intro) {
    const bool envoye = enregistrer(cheminJeu(), toQt(listejeu), undo, intro);
    if (envoye) timing_.sent(now());
    return envoye;
}

void NetworkPlay::stop(bool sessionEnds) {
    stopPolls();
    folderWatch->stop();
    if (sessionEnds) waitWithoutEvents();
}

void NetworkPlay::debutPartieSuivante() {
    jeuRefuse_.reset();
    partieSuivante_ = true;
    if (finiEcrit_) {
        effacerjeu();
        return;
    }
    attenteFini_ = true;
}

// Signs of life.

QString NetworkPlay::ownSignOfLife() const {
    return moi_ ? protocol::signOfLifeName(moi_->id) : QString();
}

// From the registration on, this copy's sign of life is written before anything else, so that the
// other copy knows it as soon as it reads the players file.
void NetworkPlay::startLife(const QString& pseudo) {
    moi_ = protocol::SignOfLife{idVie_, 0, pseudo, demarrage_, QCoreApplication::applicationPid()};
    ecritA_ = std::numeric_limits<std::int64_t>::min() / 2; // written at the first look
    lookNow();
    lifeTimer->start();
}

void NetworkPlay::endLife() {
    silenceDemande_ = false;
    if (!moi_) return;
    const QString nom = ownSignOfLife();
    moi_.reset();
    seul_ = true;
    const bool fait = vie_.removeNow(repertoire, {nom}, 1000);
    seul_ = false;
    if (!fait && !aRetirer_.contains(nom)) aRetirer_.append(nom);
    if (!aRetirer_.isEmpty()) lifeTimer->start();
}

void NetworkPlay::paired() {
    silenceDemande_ = false;
    prochaineQuestion_ = 0;
    partenaireVuA_ = now();
    partiDepuis_.reset();
    timing_.reset();
    partieSuivante_ = false;
    // A look taken now: one taken before may still show the sign of life of a copy that has just
    // left under the partner's pseudo and come back under a new one.
    lookNow();
    watch_.follow(partnerLine());
}

LifeFiles::Job NetworkPlay::lifeJob() {
    LifeFiles::Job job{repertoire,
                       std::nullopt,
                       aRetirer_,
                       [](const QString& nom) { return protocol::signOfLifeId(nom).has_value(); },
                       {QStringLiteral("Alignoconnectes.txt")}};
    if (moi_ && now() - ecritA_ >= protocol::signOfLifeInterval(writeMs_, synchroDite_, watch_.liveness())) {
        ++moi_->compteur;
        ecritA_ = now();
        job.write = std::pair{ownSignOfLife(), protocol::signOfLifeLines(*moi_)};
    }
    return job;
}

void NetworkPlay::lifeTick() {
    if (repertoire.isEmpty() || vie_.busy()) return;
    if (!moi_ && aRetirer_.isEmpty() && lignesARetirer_.isEmpty() && !game_.isNetwork()) {
        lifeTimer->stop();
        return;
    }
    vie_.start(lifeJob(), [this](LifeFiles::Look look) { lookedAt(std::move(look)); });
}

// One look, waited for as a share is: events go on, drops and ticks wait. False when the folder
// did not answer in time: the signs of life are then taken as unknown.
bool NetworkPlay::lookNow() {
    if (repertoire.isEmpty()) return false;
    const Hold::Scope wait(hold_, Hold::Wait::share);
    QElapsedTimer attente;
    attente.start();
    // A look already under way ends first.
    while (vie_.busy() && attente.elapsed() < files_.limitMs())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QEventLoop boucle;
    const auto fait = std::make_shared<bool>(false);
    const auto quitter = std::make_shared<QPointer<QEventLoop>>(&boucle);
    if (!vie_.start(lifeJob(), [this, fait, quitter](LifeFiles::Look look) {
            *fait = true;
            if (*quitter) (*quitter)->quit();
            lookedAt(std::move(look));
        }))
        return false;
    QTimer::singleShot(std::max<qint64>(0, files_.limitMs() - attente.elapsed()), &boucle, &QEventLoop::quit);
    if (!*fait) boucle.exec();
    return *fait;
}

void NetworkPlay::lookedAt(LifeFiles::Look look) {
    for (const QString& nom : look.removed)
        aRetirer_.removeAll(nom);
    if (!look.listed) return;
    std::vector<protocol::Reading> lectures;
    const auto heure = [&](const QString& nom) -> std::optional<std::int64_t> {
        const auto m = look.modified.find(nom);
        if (m == look.modified.end()) return std::nullopt;
        return m->second;
    };
    heureConnectes_ = heure(QStringLiteral("Alignoconnectes.txt"));
    for (const LifeFiles::File& f : look.files) {
        const std::optional<protocol::SignOfLife> vie = protocol::parseSignOfLife(f.name, f.lines);
        lectures.push_back({f.name, f.lines, vie && processEnded(vie->demarrage, vie->pid), heure(f.name)});
    }
    watch_.observe(now(), lectures, moi_ ? moi_->id : QString(), look.unreadable);
    illisibles_ = look.unreadable;
    lifeWriteFailed(look);
    // The signs of life of ended copies go, whoever they were: only by their exact name, and never
    // one that is alive.
    for (const QString& nom : watch_.abandoned(now()))
        if (!aRetirer_.contains(nom)) aRetirer_.append(nom);
    // Only the copies a sync service made of our own files: everything else in the folder is
    // somebody else's.
    for (const QString& nom : look.names)
        if (protocol::isConflictCopy(nom) && !aRetirer_.contains(nom)) aRetirer_.append(nom);
    if (!synchroDite_ && protocol::syncService(look.names) != protocol::SyncService::none) {
        synchroDite_ = true;
        watch_.setLiveness(protocol::synchronisedLiveness(watch_.liveness()));
        if (!seul_ && game_.isNetwork())
            dialogs_().showMessage(Texts::tr("Ce dossier est synchronisé entre plusieurs machines :") + crlf +
                                   Texts::tr("les coups mettront quelques secondes à arriver."));
    }
    for (const LifeFiles::File& f : look.files) {
        const std::optional<protocol::SignOfLife> vie = protocol::parseSignOfLife(f.name, f.lines);
        if (vie && vie->pseudo == partnerLine() && (!moi_ || vie->id != moi_->id))
            timing_.signOfLife(f.lines, now());
    }
    refreshNews();
    if (seul_ || hold_.busy()) return;
    retryLeave();
    judgePartner();
}

// A write of this copy's sign of life refused by the folder is said once, as the folder's fault,
// with its reason; the next write that succeeds ends it.
void NetworkPlay::lifeWriteFailed(const LifeFiles::Look& look) {
    if (!look.wrote) return;
    if (look.written) {
        ecritureRefusee_ = false;
        return;
    }
    const bool dejaDit = std::exchange(ecritureRefusee_, true);
    if (dejaDit || seul_ || !game_.isNetwork() || ecritureDite_) return;
    ecritureDite_ = true;
    dialogs_().showMessage(Texts::tr("Le dossier partagé refuse le signe de vie de cette copie :") + crlf +
                           look.writeError + crlf + Texts::tr("votre adversaire pourra vous croire parti."));
}

// At RESEAU: the lines whose owner's sign of life is silent or gone count as absent, and leave the
// players file.
QStringList NetworkPlay::presentLines(const QStringList& lu) {
    const QStringList presentes = protocol::withoutAbsent(lu, watch_, now());
    if (presentes != lu) save(cheminConnectes(), presentes);
    return presentes;
}

void NetworkPlay::judgePartner() {
    if (ligneInscrite == 0 || attendu_.size() != 2 || silenceDemande_ || !game_.isNetwork()) return;
    const protocol::Life vie = watch_.of(partnerLine(), now());
    if (vie != protocol::Life::gone)
        partiDepuis_.reset();
    else if (!partiDepuis_)
        partiDepuis_ = now();
    const protocol::PartnerSeen partenaire{vie, Timerjeurezo->isActive(), now() - partenaireVuA_,
                                           partiDepuis_ ? now() - *partiDepuis_ : 0};
    switch (protocol::judge(partenaire, synchroDite_, watch_.liveness())) {
    case protocol::Verdict::playOn:
        return;
    case protocol::Verdict::ask: {
        // While this copy cannot write its own sign of life, the partner's silence may be the
        // folder's as well: not claimed.
        if (now() < prochaineQuestion_ || ecritureRefusee_) return;
        // A partner that left as it should has taken its line out: that is said as always.
        QStringList lignes;
        if (!readOrLeave(cheminConnectes(), lignes) || !partnerStillThere(lignes)) return;
        // A players file read once as unexpected is looked at again first.
        if (connectesInattendus_) return;
        partnerSilent();
        return;
    }
    case protocol::Verdict::returned:
        partnerReturned();
        return;
    }
}

void NetworkPlay::partnerSilent() {
    silenceDemande_ = true;
    const QString adversaire = partnerLine();
    const QString suivi = watch_.followedId(adversaire);
    // Its sign of life is there but refused to this copy: that is what is said, not a silence.
    const QString pourquoi = !suivi.isEmpty() && illisibles_.contains(protocol::signOfLifeName(suivi))
                                 ? Texts::tr("Le signe de vie de %1 est illisible (droits du fichier) :")
                                           .arg(adversaire.left(10)) +
                                       crlf + Texts::tr("cette copie ne peut plus savoir s'il est encore là.")
                                 : Texts::tr("%1 ne répond plus").arg(adversaire.left(10));
    const bool attendre =
        dialogs_().confirmation(pourquoi + crlf + Texts::tr("Voulez-vous l'attendre encore ?") + crlf +
                                Texts::tr("(Non : retour au mode monoposte)"));
    // Meanwhile the partner may have come back, left, or this copy may have left.
    if (ligneInscrite == 0 || partnerLine() != adversaire || !game_.isNetwork()) return;
    const protocol::Life vie = watch_.of(adversaire, now());
    if (vie == protocol::Life::alive) {
        silenceDemande_ = false;
        return;
    }
    if (attendre) {
        watch_.waitOn(adversaire, now());
        prochaineQuestion_ = now() + watch_.liveness();
        silenceDemande_ = false;
        return;
    }
    // Both lines go: the partner's is stale, and this copy leaves.
    stopPolls();
    const QString mienne = ownLine();
    ligneInscrite = 0;
    const SharedFiles::Result r = load(cheminConnectes());
    if (r.ok()) {
        QStringList lignes = r.lines;
        lignes.removeAll(adversaire);
        lignes.removeAll(mienne);
        if (lignes != r.lines && !saveLeave(lignes, false)) lignesARetirer_ = QStringList{adversaire, mienne};
    } else {
        lignesARetirer_ = QStringList{adversaire, mienne};
    }
    endLife();
    backToSingleStation(QString());
}

// The partner's copy ended and a new one took its place (or is about to, `gone`): the game cannot
// go on.
void NetworkPlay::partnerReturned(bool gone) {
    silenceDemande_ = true;
    const QString adversaire = partnerLine();
    stopPolls();
    const QString mienne = ownLine();
    ligneInscrite = 0;
    leave(mienne, false);
    endLife();
    backToSingleStation(
        monoposteActive(gone ? adversaire.left(10) + Texts::tr(" vient de se déconnecter")
                             : Texts::tr("%1 a quitté la partie puis est revenu").arg(adversaire.left(10))));
}

// A leave that could not write: the line goes as soon as the folder lets it, unless this copy has
// registered again meanwhile.
void NetworkPlay::retryLeave() {
    if (lignesARetirer_.isEmpty() || files_.busy()) return;
    if (ligneInscrite != 0 && lignesARetirer_.contains(ownLine())) {
        lignesARetirer_.clear();
        return;
    }
    const SharedFiles::Result r = load(cheminConnectes());
    if (r.outcome == SharedFiles::Outcome::openError) {
        lignesARetirer_.clear();
        return;
    }
    if (!r.ok()) return;
    QStringList lignes = r.lines;
    for (const QString& l : lignesARetirer_)
        lignes.removeAll(l);
    if (lignes == r.lines || saveLeave(lignes, false)) lignesARetirer_.clear();
}

} // namespace aligno

namespace aligno {

void NetworkPlay::refreshNews() {
    PartnerNews n;
    const GameState& s = game_.state();
    if (s.etat != Phase::gameOver) suivantePreparee_ = false;
    if (game_.isNetwork() && ligneInscrite != 0 && attendu_.size() == 2) {
        n.synchronised = synchroDite_;
        n.delaiS = timing_.delaiS();
        n.silenceS =
            silenceToSay(timing_.sinceSign(now()),
                         protocol::signOfLifeInterval(writeMs_, synchroDite_, watch_.liveness()), n.delaiS);
        n.partieSuivante = partieSuivante_;
        n.suivantePreparee = suivantePreparee_;
        n.attendFini = attenteFini_;
    }
    game_.setPartnerNews(n);
}

// While the game is over here and the partner starts the next one: its NOUVELLE PARTIE shows in
// the game file, which it empties or opens.
void NetworkPlay::lookForNextGame() {
    const GameState& s = game_.state();
    if (!game_.isNetwork() || s.etat != Phase::gameOver || suivantePreparee_ ||
        game_.starter() != s.macouleur)
        return;
    const SharedFiles::Result r = load(cheminJeu());
    if (!r.ok() || !nextGameBegun(fromQt(r.lines), s.listejeu, other(s.macouleur))) return;
    suivantePreparee_ = true;
    refreshNews();
}

void NetworkPlay::folderChanged() {
    // A fall or a share still answering: a little later, and after a second the poll has done it.
    if (hold_.busy()) {
        if (++soonTries_ < 50) soon_->start(20);
        return;
    }
    // Only a poll that runs, and whose ticks are let through.
    const auto runs = [](const QTimer* poll) { return poll->isActive() && !poll->signalsBlocked(); };
    if (runs(Timerjeurezo))
        TimerjeurezoTimer();
    else if (runs(TimerRezo))
        TimerRezoTimer();
    else if (runs(partnerWatch))
        partnerTick();
}

} // namespace aligno
