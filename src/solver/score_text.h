#pragma once

#include <cstdint>
#include <string>

#include "solver/position.h"

namespace aligno::solver {

// What an exact score means to the player to move: who wins, and how many of the mover's own
// moves the game lasts with best play on both sides (the move being weighed included).
struct Outlook {
    enum class Kind : std::uint8_t { win, draw, loss };
    Kind kind = Kind::draw;
    int moves = 0; // 0 for a draw
    bool operator==(const Outlook&) const = default;
};

// `score` is the solver's, from the view of the player to move in a position of `nbMoves` tokens.
inline Outlook outlookOf(int score, int nbMoves) {
    // A win scores 22 - t for the winner's t-th token; the mover holds nbMoves / 2 tokens now, and
    // the winning opponent (nbMoves + 1) / 2.
    constexpr int top = kCells / 2 + 1;
    if (score > 0) return {Outlook::Kind::win, top - score - nbMoves / 2};
    if (score < 0) return {Outlook::Kind::loss, top + score - (nbMoves + 1) / 2};
    return {};
}

// The outlook as the analysis writes it over a column: "+n", "=" or "-n".
inline std::string markText(const Outlook& o) {
    switch (o.kind) {
    case Outlook::Kind::win:
        return "+" + std::to_string(o.moves);
    case Outlook::Kind::loss:
        return "-" + std::to_string(o.moves);
    case Outlook::Kind::draw:
        break;
    }
    return "=";
}

} // namespace aligno::solver
