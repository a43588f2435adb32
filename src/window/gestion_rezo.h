#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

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

// Whether `fichier`, read from the game file, records exactly one move of the opponent (code
// "V" or "R") after the moves this copy has recorded (`recu`, of which the first `nbcoups`
// count), into a column that was open in the position before it.
bool coupAdverseValide(const std::vector<std::string>& fichier, const std::vector<std::string>& recu,
                       std::uint8_t nbcoups, char codeAdverse);

} // namespace aligno
