/*
 * Lays the cell table out as four strings, for rows, columns and the two diagonal directions, so
 * that four in a row becomes a plain search for four equal letters. initchaines gives the strings
 * their full width, majchaines then copies each cell to its place in all four, and testgagnant
 * searches them and marks the winning run there. The strings live in the GameState that the caller
 * passes; of the routines that take the table, only newBoard changes it.
 */
#include "rules/gestion_jeu.h"

#include <algorithm>
#include <type_traits>

namespace aligno {

namespace {

constexpr int C = Grille::ColCount;
constexpr int R = Grille::RowCount;

// Writes one code at 1-based position p, keeping the string's width: a position past the end
// (the unstored corner of diagonale2) changes nothing.
void put(std::string& s, std::size_t largeur, int p, const std::string& code) {
    // The corner (0, 7) of diagonale2 has position 135 in a string of 128: its code is appended to
    // the whole string, then the resize cuts it off again.
    const auto pos = static_cast<std::size_t>(p - 1);
    std::string result = s.substr(0, std::min(pos, s.size()));
    result += code;
    if (pos + 1 <= s.size()) result += s.substr(pos + 1);
    if (result.size() > largeur) result.resize(largeur);
    s = std::move(result);
}

// Replaces every occurrence, left to right and without overlap.
void replaceAll(std::string& s, const std::string& motif, const std::string& par) {
    // The search resumes after the replacement, so a run of five is marked in part: "VVVVV"
    // becomes "GGGGV".
    for (std::size_t at = s.find(motif); at != std::string::npos; at = s.find(motif, at + par.size()))
        s.replace(at, motif.size(), par);
}

bool contains(const std::string& s, const char* motif) {
    return s.find(motif) != std::string::npos;
}

} // namespace

void newBoard(Grille& grille) {
    for (int c = 0; c <= 8; ++c) {
        grille.setCell(c, 0, "-");
        grille.setCell(c, Grille::RowCount - 1, "-");
        for (int r = 1; r <= Grille::RowCount - 2; ++r)
            grille.setCell(c, r, (c == 0 || c == Grille::ColCount - 1) ? "-" : " ");
    }
}

// tokenCode gives "R" for anything but green, so the colour is tested first and noColour counts 0.
std::uint8_t compterjetons(const Grille& grille, Colour colour) {
    std::uint8_t count = 0;
    for (int c = 1; c <= Grille::ColCount - 2; ++c)
        for (int r = 1; r <= Grille::RowCount - 2; ++r)
            if ((colour == Colour::green || colour == Colour::red) &&
                grille.cell(c, r) == std::string(1, tokenCode(colour)))
                ++count;
    return count;
}

std::uint8_t nbcoups(const GameState& s) {
    return static_cast<std::uint8_t>(s.nbcoupsV + s.nbcoupsR);
}

void changerjoueur(GameState& s) {
    s.joueur = other(s.joueur);
}

int positionLignes(int c, int r) {
    return static_cast<int>(Grille::index(c, r)) + 1;
}
int positionColonnes(int c, int r) {
    return c * R + r + 1;
}
// One row down and one column left adds 1: (5, 2) is at 59, (4, 3) at 60. Two diagonals may share
// a position, as (8, 0) and (2, 7) do at 50, but only where both cells are border.
int positionDiagonale1(int c, int r) {
    return (C - 1 + R - 1 - c - r) * (R - 1) + r + 1;
}
// One row down and one column right adds 1: (3, 2) is at 66, (4, 3) at 67.
int positionDiagonale2(int c, int r) {
    return (C - c + r) * R + r;
}

int positionIn(LineString chaine, int c, int r) {
    switch (chaine) {
    case LineString::lignes:
        return positionLignes(c, r);
    case LineString::colonnes:
        return positionColonnes(c, r);
    case LineString::diagonale1:
        return positionDiagonale1(c, r);
    case LineString::diagonale2:
        return positionDiagonale2(c, r);
    case LineString::none:
        break;
    }
    // Positions count from 1, so 0 stands for no position.
    return 0;
}

namespace {

template <typename State> auto* lineStringOf(State& s, LineString g) {
    using Chaine = std::conditional_t<std::is_const_v<State>, const std::string, std::string>;
    switch (g) {
    case LineString::lignes:
        return static_cast<Chaine*>(&s.lignes);
    case LineString::colonnes:
        return static_cast<Chaine*>(&s.colonnes);
    case LineString::diagonale1:
        return static_cast<Chaine*>(&s.diagonale1);
    case LineString::diagonale2:
        return static_cast<Chaine*>(&s.diagonale2);
    case LineString::none:
        break;
    }
    return static_cast<Chaine*>(nullptr);
}

} // namespace

std::string* lineString(GameState& s, LineString g) {
    return lineStringOf(s, g);
}
const std::string* lineString(const GameState& s, LineString g) {
    return lineStringOf(s, g);
}

void initchaines(GameState& s, bool monoposte) {
    s.lignes.assign(largeurLignes, ' ');
    s.colonnes.assign(largeurLignes, ' ');
    s.diagonale1.assign(largeurDiagonales, ' ');
    s.diagonale2.assign(largeurDiagonales, ' ');
    s.nbcoupsV = 0;
    s.nbcoupsR = 0;
    s.poscoup = 0;
    if (monoposte) s.listejeu.clear();
}

// Needs the full-width strings of initchaines: on a shorter string put appends, and codes would
// land in the wrong places. Rewriting every cell also replaces the marks testgagnant left with
// what the table holds.
void majchaines(GameState& s, const Grille& grille) {
    for (int c = 0; c < Grille::ColCount; ++c) {
        for (int r = 0; r < Grille::RowCount; ++r) {
            const std::string& code = grille.cell(c, r);
            put(s.lignes, largeurLignes, positionLignes(c, r), code);
            put(s.colonnes, largeurLignes, positionColonnes(c, r), code);
            put(s.diagonale1, largeurDiagonales, positionDiagonale1(c, r), code);
            put(s.diagonale2, largeurDiagonales, positionDiagonale2(c, r), code);
        }
    }
}

Outcome testgagnant(GameState& s) {
    Outcome code = Outcome::noOutcome;
    struct Search {
        LineString chaine;
        const char* motif;
    };
    static constexpr Search ordre[] = {
        {LineString::lignes, "VVVV"},     {LineString::lignes, "RRRR"},     {LineString::colonnes, "VVVV"},
        {LineString::colonnes, "RRRR"},   {LineString::diagonale1, "VVVV"}, {LineString::diagonale1, "RRRR"},
        {LineString::diagonale2, "VVVV"}, {LineString::diagonale2, "RRRR"},
    };
    // The first hit wins, so a move that completes both a row and a column marks only the row.
    for (const auto& rech : ordre) {
        if (contains(*lineString(s, rech.chaine), rech.motif)) {
            s.gagnant = rech.chaine;
            break;
        }
    }
    if (std::string* gagnante = lineString(s, s.gagnant)) {
        if (contains(*gagnante, "VVVV")) {
            replaceAll(*gagnante, "VVVV", "GGGG");
            code = Outcome::greenWon;
        }
        if (contains(*gagnante, "RRRR")) {
            replaceAll(*gagnante, "RRRR", "HHHH");
            code = Outcome::redWon;
        }
    }
    // The border holds "-", so once majchaines has run a blank in lignes is a free cell. Testing
    // code first keeps a four made by the last token a win.
    if (code == Outcome::noOutcome && !contains(s.lignes, " ")) code = Outcome::draw;
    return code;
}

} // namespace aligno
