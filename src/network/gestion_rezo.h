#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include <QElapsedTimer>

#include "game/game.h"
#include "network/partner_news_text.h"
#include "network/protocol.h"
#include "platform/dialogs.h"
#include "platform/folder_watch.h"
#include "platform/hold.h"
#include "platform/life_files.h"
#include "platform/shared_files.h"

class QTimer;

namespace aligno {

// Network play through the two shared files: the handshake, the polls of the opponent's moves,
// and leaving. One transport of the game, on which it acts only through the game's operations.
class NetworkPlay final : public Transport {
  public:
    struct Options {
        int timerIntervalMs = 1000; // both polls
        int sharedFilesLimitMs = SharedFiles::defaultLimitMs;
        int leaveCheckMs = 300;
        SharedFiles::Operations fileOperations = SharedFiles::fileOperations();
        // The folder of the two shared files, ending with '/'; empty when it cannot be known.
        QString repertoire;
        // A partner whose sign of life has not changed for this long is silent.
        std::int64_t livenessMs = protocol::livenessMs;
        int signOfLifeWriteMs = protocol::signOfLifeWriteMs;
        // A change of the two files that the system reports is read at once, besides the polls.
        bool watchFolder = true;
        // The boot id this copy's sign of life carries; empty: this machine's.
        QString bootId;
    };
    // The polls are parented to `parent`; the boxes are those `dialogs` gives at the moment. The
    // waits for the share are held on `hold`, which also tells of a fall on the board.
    NetworkPlay(Game& game, Hold& hold, std::function<Dialogs&()> dialogs, QObject* parent,
                const Options& options);
    ~NetworkPlay() override;
    NetworkPlay(const NetworkPlay&) = delete;
    NetworkPlay& operator=(const NetworkPlay&) = delete;

    // The two polls: the players file while waiting, the game file while
    // the opponent is to move.
    QTimer* TimerRezo = nullptr;
    QTimer* Timerjeurezo = nullptr;
    // While paired and the opponent's poll does not run (this copy's turn, a finished game): reads
    // the players file, so that a partner's departure is noticed in every phase.
    QTimer* partnerWatch = nullptr;

    // The folder of the two shared files, ending with '/'.
    QString repertoire;
    // Offered in the pseudo prompts of RESEAU: the pseudo last used in network play.
    QString pseudoOffert;
    QStringList listeconnectes;
    // Which line of the players file is this copy's own: 0 none, 1 the first, 2 the second.
    std::uint8_t ligneInscrite = 0;

    QString cheminConnectes() const;
    QString cheminJeu() const;

    // Turn gating.
    void majtimerjeu() override;

    // Handshake.
    void connecter() override;
    // Registers this copy as the one that waits, under `pseudo`.
    void attenteadversaire(const QString& pseudo);
    void modeattente();
    void TimerRezoTimer();
    void donneesintrouvables();

    // Remote moves.
    void TimerjeurezoTimer();
    // Shows the move that the game file `jeu`, read by the poll, adds to the game.
    void coupadverse(const std::vector<std::string>& jeu);
    void effacerjeu();
    // A network game that follows a finished one starts on the copy whose colour starts it: the
    // game file is emptied at once when this copy wrote "fini", else once the file ends with it.
    void debutPartieSuivante() override;
    // The starter of the next game waits for the other copy to have seen the end of the last one.
    bool attendFini() const override { return attenteFini_; }
    void quitter() override;
    void deconnecter() override;
    void stop(bool sessionEnds) override;
    bool transmettre(const std::vector<std::string>& listejeu, const std::function<void()>& undo,
                     const QString& intro) override;
    QStringList connectes() const override { return listeconnectes; }
    void partnerTick();

    // Signs of life: this copy's own, written while it waits or plays, and the others', looked at
    // on every tick of lifeTimer.
    QTimer* lifeTimer = nullptr;
    // This copy's sign of life's file name while it has one.
    QString ownSignOfLife() const;
    void lifeTick();

    // Saves a shared file whole. On failure runs `undo` (what the failed save takes back), shows
    // `intro` (what it means for the player) above the error's text and returns false.
    bool enregistrer(const QString& path, const QStringList& lines, const std::function<void()>& undo = {},
                     const QString& intro = {});
    // Saves the history as the game file, as enregistrer does.
    bool enregistrerJeu(const std::function<void()>& undo = {}, const QString& intro = {});

    void stopPolls();
    // What the status line says of the partner, from what network play knows now.
    void refreshNews();
    // One of the two files changed: read at once what the poll running would read at its tick.
    void folderChanged();
    FolderWatch* folderWatch = nullptr;
    // From now on the shared files are waited for without events: the program is ending.
    void waitWithoutEvents() { waiting_ = SharedFiles::Waiting::withoutEvents; }

  private:
    enum class Read { done, cannotOpen, failed };
    SharedFiles::Result load(const QString& chemin);
    SharedFiles::Result save(const QString& chemin, const QStringList& lignes);
    Read read(const QString& chemin, QStringList& lignes);
    bool readOrLeave(const QString& chemin, QStringList& lignes);
    void backToSingleStation(const QString& message);
    void invalidData();
    void notAnswering();
    void leaveLate();
    void showError(const QString& reason, const QString& intro = {});
    std::optional<QString> askWaitingPseudo();
    std::optional<QString> askJoiningPseudo(const QString& premiere);
    void join(const QString& premiere, const QString& monpseudo);
    void newPairing();
    QString ownLine() const;
    QString partnerLine() const;
    bool takeLineOut(QStringList& lignes, const QString& mienne) const;
    bool saveLeave(const QStringList& lignes, bool montrer);
    void leave(const QString& mienne, bool verifier);
    bool partnerStillThere(const QStringList& lignes);
    void partnerLeft(QStringList lignes);
    bool uncross(const QStringList& lignes);
    void gameFileForFini(const QStringList& jeu);
    void refused(const QStringList& jeu);

    void startLife(const QString& pseudo);
    void endLife();
    void paired();
    bool lookNow();
    void lookedAt(LifeFiles::Look look);
    LifeFiles::Job lifeJob();
    QStringList presentLines(const QStringList& lu);
    void judgePartner();
    void partnerSilent();
    void lifeWriteFailed(const LifeFiles::Look& look);
    void partnerReturned(bool gone = false);
    void retryLeave();
    std::int64_t now() const { return horloge_.elapsed(); }

    Game& game_;
    Hold& hold_;
    std::function<Dialogs&()> dialogs_;
    SharedFiles files_;
    SharedFiles filesFin_; // for the leave at the session's end while files_ is held by a wait
    SharedFiles* sharedFiles();
    SharedFiles::Waiting waiting_ = SharedFiles::Waiting::withEvents;
    int leaveCheckMs_;
    // The players file as this copy's pairing (or registration) should leave it.
    QStringList attendu_;
    // This copy's line, left in the players file by a share that stopped answering: taken out
    // once the share answers again.
    QString ligneLaissee_;
    bool finiEcrit_ = false;
    bool attenteFini_ = false;
    // The last game file and players file that this copy could not accept, read on the tick before.
    std::optional<QStringList> jeuRefuse_;
    std::optional<QStringList> connectesInattendus_;
    QStringList introuvables_; // the shared files that could not be opened at their last read
    std::optional<std::int64_t> heureConnectes_; // the players file's time on the server, as last listed
    std::int64_t refuseA_ = 0; // when the game file was first refused, of the refusals in a row

    LifeFiles vie_;
    protocol::LifeWatch watch_;
    QElapsedTimer horloge_;
    int writeMs_;
    QString demarrage_; // the boot id written in this copy's sign of life
    QString idVie_;     // drawn at each RESEAU
    // The handshake starts again within the same RESEAU (this copy's registration was overwritten):
    // the same life goes on, so that the partner never takes it for a copy that left and came back.
    bool memeVie_ = false;
    std::optional<protocol::SignOfLife> moi_;
    std::int64_t ecritA_ = 0;
    QStringList aRetirer_; // this copy's old signs of life and the conflict copies, to remove
    // Lines left in the players file by a leave that could not write (this copy's, a silent
    // partner's): taken out at a later tick while the window is open.
    QStringList lignesARetirer_;
    bool synchroDite_ = false;
    bool silenceDemande_ = false;             // a box about the partner's silence is open
    std::int64_t prochaineQuestion_ = 0;      // after "wait on", not asked again before this
    std::int64_t partenaireVuA_ = 0;          // the partner's last join or move seen
    std::optional<std::int64_t> partiDepuis_; // since the partner was first judged gone
    bool seul_ = false;                       // answers are only recorded: no box now
    QStringList illisibles_;                  // signs of life the last look could not read
    bool ecritureRefusee_ = false;            // the last write of this copy's sign of life failed
    bool ecritureDite_ = false;               // that was said, in this RESEAU
    bool inscriptionVue_ = true;              // a read has shown this copy's registration

    void lookForNextGame();
    PartnerTiming timing_;
    bool partieSuivante_ = false;   // the game in play follows a finished one of this pairing
    bool suivantePreparee_ = false; // the partner has begun the next game
    bool watchFolder_ = true;
    QTimer* soon_ = nullptr; // the read after a change, once events of the same write are in
    int soonTries_ = 0;
};

} // namespace aligno
