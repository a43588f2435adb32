#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace aligno {

class Tpal;

// Turn gating of network play.
void majtimerjeu(Tpal& pal);
void majpatientez(Tpal& pal);

// Handshake.
void connecter(Tpal& pal);
void attenteadversaire(Tpal& pal);
void modeattente(Tpal& pal);
void TimerRezoTimer(Tpal& pal);
void deconnecter(Tpal& pal);
void donneesintrouvables(Tpal& pal);

// Remote moves.
void TimerjeurezoTimer(Tpal& pal);
void coupadverse(Tpal& pal);
void effacerjeu(Tpal& pal);

// Saves the history as the game file; throws FileError.
void enregistrerJeu(Tpal& pal);

} // namespace aligno
