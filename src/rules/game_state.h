#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace aligno {

// The game's codes. Plain enums on one byte: a field of one of these types holds any byte value
// (an integer converted to it wraps modulo 256, as the fixed underlying type says), compares with
// the integers it stands for, and its enumerators are written qualified, `Phase::inPlay`.

// The phase of play, `etat`.
enum Phase : std::uint8_t { noGame = 0, inPlay = 1, gameOver = 2 };

// A colour code: `joueur`, `macouleur`, a starter.
enum Colour : std::uint8_t { noColour = 0, green = 1, red = 2 };

// What the end-of-game check finds.
enum Outcome : std::uint8_t { noOutcome = 0, draw = 1, greenWon = 2, redWon = 4 };

// Red for green, green for anything else (the move passes to the other colour).
constexpr Colour other(Colour c) {
    return c == Colour::green ? Colour::red : Colour::green;
}

// The cell code of a colour's token: "V" for green, "R" for anything else.
constexpr char tokenCode(Colour c) {
    return c == Colour::green ? 'V' : 'R';
}

// The code of a colour's token in the winning four: "G" for green, "H" for anything else.
constexpr char winningCode(Colour c) {
    return c == Colour::green ? 'G' : 'H';
}

// Which of the four line strings a routine works on, or holds the winning run.
enum class LineString : std::uint8_t { none, lignes, colonnes, diagonale1, diagonale2 };

inline constexpr std::size_t largeurLignes = 72;
inline constexpr std::size_t largeurDiagonales = 128;

// The state shared by every routine of the game. The counters are bytes that wrap at 256.
struct GameState {
    Phase etat = Phase::noGame;
    Colour joueur = Colour::noColour;    // colour to move
    Colour macouleur = Colour::noColour; // local colour in network mode
    std::uint8_t nbcoupsV = 0;
    std::uint8_t nbcoupsR = 0;
    std::uint8_t poscoup = 0;      // history position shown on the board
    std::uint8_t colonnejouee = 0; // column of the latest local drop
    bool comptescore = false;
    LineString gagnant = LineString::none;

    std::string lignes;
    std::string colonnes;
    std::string diagonale1;
    std::string diagonale2;

    // One 72-character row snapshot per recorded move; in network mode the last line may be "fini".
    std::vector<std::string> listejeu;
};

static_assert(sizeof(Phase) == 1 && sizeof(Colour) == 1 && sizeof(Outcome) == 1);

} // namespace aligno
