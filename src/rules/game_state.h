#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace aligno {

// Which of the four line strings holds the winning run.
enum class Gagnant : std::uint8_t { aucun, lignes, colonnes, diagonale1, diagonale2 };

inline constexpr std::size_t largeurLignes = 72;
inline constexpr std::size_t largeurDiagonales = 128;

// The state shared by every routine of the game. Byte fields wrap at 256.
struct GameState {
    std::uint8_t etat = 0;      // 0 no game running, 1 game running, 2 game over
    std::uint8_t joueur = 0;    // colour to move: 1 green, 2 red
    std::uint8_t macouleur = 0; // local colour in network mode
    std::uint8_t nbcoupsV = 0;
    std::uint8_t nbcoupsR = 0;
    std::uint8_t poscoup = 0;      // history position shown on the board
    std::uint8_t colonnejouee = 0; // column of the latest local drop
    bool comptescore = false;
    Gagnant gagnant = Gagnant::aucun;

    std::string repertoire; // folder of the shared files, ending with '/'

    std::string lignes;
    std::string colonnes;
    std::string diagonale1;
    std::string diagonale2;

    // One 72-character row snapshot per recorded move; in network mode the last line may be "fini".
    std::vector<std::string> listejeu;
};

} // namespace aligno
