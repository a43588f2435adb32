#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QTimer;

namespace aligno {

class FileError;
class Tpal;

// Network play through the two shared files: the handshake, the polls of the opponent's moves,
// and leaving. Owned by the window, whose game state and controls it drives.
class NetworkPlay {
  public:
    NetworkPlay(Tpal& pal, int timerIntervalMs);
    NetworkPlay(const NetworkPlay&) = delete;
    NetworkPlay& operator=(const NetworkPlay&) = delete;

    // The two polls, parented to the window: the players file while waiting, the game file while
    // the opponent is to move.
    QTimer* TimerRezo = nullptr;
    QTimer* Timerjeurezo = nullptr;

    QStringList listeconnectes;
    // Which line of the players file is this copy's own: 0 none, 1 the first, 2 the second.
    std::uint8_t ligneInscrite = 0;

    QString cheminConnectes() const;
    QString cheminJeu() const;

    // Turn gating.
    void majtimerjeu();
    void majpatientez();

    // Handshake.
    void connecter();
    void attenteadversaire();
    void modeattente();
    void TimerRezoTimer();
    void deconnecter();
    void donneesintrouvables();

    // Remote moves.
    void TimerjeurezoTimer();
    void coupadverse();
    void effacerjeu();

    // Saves a shared file whole. On failure runs `undo` (what the failed save takes back), shows
    // `intro` (what it means for the player) above the error's text and returns false.
    bool enregistrer(const QString& path, const QStringList& lines, const std::function<void()>& undo = {},
                     const QString& intro = {});
    // Saves the history as the game file, as enregistrer does.
    bool enregistrerJeu(const std::function<void()>& undo = {}, const QString& intro = {});

    void stopPolls();

  private:
    enum class Read { done, cannotOpen, failed };
    Read read(const QString& chemin, QStringList& lignes);
    bool readOrLeave(const QString& chemin, QStringList& lignes);
    void backToSingleStation(const QString& message);
    void invalidData();
    void showError(const FileError& e, const QString& intro = {});

    Tpal& pal_;
};

} // namespace aligno
