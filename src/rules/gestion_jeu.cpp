#include "rules/gestion_jeu.h"

#include <algorithm>
#include <type_traits>

namespace aligno {

namespace {

constexpr int C = Grille::ColCount;
constexpr int R = Grille::RowCount;

// Writes one code at 1-based position p, keeping the string's width: a position past the end
// (the unstored corner of diagonale2) changes nothing.
void poser(std::string& s, std::size_t largeur, int p, const std::string& code) {
    const auto pos = static_cast<std::size_t>(p - 1);
    std::string result = s.substr(0, std::min(pos, s.size()));
    result += code;
    if (pos + 1 <= s.size()) result += s.substr(pos + 1);
    if (result.size() > largeur) result.resize(largeur);
    s = std::move(result);
}

// Replaces every occurrence, left to right and without overlap.
void remplacerTout(std::string& s, const std::string& motif, const std::string& par) {
    for (std::size_t at = s.find(motif); at != std::string::npos; at = s.find(motif, at + par.size()))
        s.replace(at, motif.size(), par);
}

bool contient(const std::string& s, const char* motif) {
    return s.find(motif) != std::string::npos;
}

} // namespace

void initgrille(Grille& grille) {
    for (int c = 0; c <= 8; ++c) {
        grille.setCell(c, 0, "-");
        grille.setCell(c, Grille::RowCount - 1, "-");
        for (int r = 1; r <= Grille::RowCount - 2; ++r)
            grille.setCell(c, r, (c == 0 || c == Grille::ColCount - 1) ? "-" : " ");
    }
}

std::uint8_t compterjetons(const Grille& grille, std::uint8_t colour) {
    std::uint8_t count = 0;
    for (int c = 1; c <= Grille::ColCount - 2; ++c)
        for (int r = 1; r <= Grille::RowCount - 2; ++r)
            if ((colour == 1 && grille.cell(c, r) == "V") || (colour == 2 && grille.cell(c, r) == "R"))
                ++count;
    return count;
}

std::uint8_t nbcoups(const GameState& s) {
    return static_cast<std::uint8_t>(s.nbcoupsV + s.nbcoupsR);
}

void changerjoueur(GameState& s) {
    s.joueur = s.joueur == 1 ? 2 : 1;
}

int positionLignes(int c, int r) {
    return r * C + c + 1;
}
int positionColonnes(int c, int r) {
    return c * R + r + 1;
}
int positionDiagonale1(int c, int r) {
    return (C - 1 + R - 1 - c - r) * (R - 1) + r + 1;
}
int positionDiagonale2(int c, int r) {
    return (C - c + r) * R + r;
}

int positionDans(Gagnant chaine, int c, int r) {
    switch (chaine) {
    case Gagnant::lignes:
        return positionLignes(c, r);
    case Gagnant::colonnes:
        return positionColonnes(c, r);
    case Gagnant::diagonale1:
        return positionDiagonale1(c, r);
    case Gagnant::diagonale2:
        return positionDiagonale2(c, r);
    case Gagnant::aucun:
        break;
    }
    return 0;
}

namespace {

template <typename State> auto* chaineDe(State& s, Gagnant g) {
    using Chaine = std::conditional_t<std::is_const_v<State>, const std::string, std::string>;
    switch (g) {
    case Gagnant::lignes:
        return static_cast<Chaine*>(&s.lignes);
    case Gagnant::colonnes:
        return static_cast<Chaine*>(&s.colonnes);
    case Gagnant::diagonale1:
        return static_cast<Chaine*>(&s.diagonale1);
    case Gagnant::diagonale2:
        return static_cast<Chaine*>(&s.diagonale2);
    case Gagnant::aucun:
        break;
    }
    return static_cast<Chaine*>(nullptr);
}

} // namespace

std::string* chaine(GameState& s, Gagnant g) {
    return chaineDe(s, g);
}
const std::string* chaine(const GameState& s, Gagnant g) {
    return chaineDe(s, g);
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

void majchaines(GameState& s, const Grille& grille) {
    for (int c = 0; c < Grille::ColCount; ++c) {
        for (int r = 0; r < Grille::RowCount; ++r) {
            const std::string& code = grille.cell(c, r);
            poser(s.lignes, largeurLignes, positionLignes(c, r), code);
            poser(s.colonnes, largeurLignes, positionColonnes(c, r), code);
            poser(s.diagonale1, largeurDiagonales, positionDiagonale1(c, r), code);
            poser(s.diagonale2, largeurDiagonales, positionDiagonale2(c, r), code);
        }
    }
}

std::uint8_t testgagnant(GameState& s) {
    std::uint8_t code = 0;
    struct Recherche {
        Gagnant chaine;
        const char* motif;
    };
    static constexpr Recherche ordre[] = {
        {Gagnant::lignes, "VVVV"},     {Gagnant::lignes, "RRRR"},     {Gagnant::colonnes, "VVVV"},
        {Gagnant::colonnes, "RRRR"},   {Gagnant::diagonale1, "VVVV"}, {Gagnant::diagonale1, "RRRR"},
        {Gagnant::diagonale2, "VVVV"}, {Gagnant::diagonale2, "RRRR"},
    };
    for (const auto& rech : ordre) {
        if (contient(*chaine(s, rech.chaine), rech.motif)) {
            s.gagnant = rech.chaine;
            break;
        }
    }
    if (std::string* gagnante = chaine(s, s.gagnant)) {
        if (contient(*gagnante, "VVVV")) {
            remplacerTout(*gagnante, "VVVV", "GGGG");
            code = 2;
        }
        if (contient(*gagnante, "RRRR")) {
            remplacerTout(*gagnante, "RRRR", "HHHH");
            code = 4;
        }
    }
    if (code == 0 && !contient(s.lignes, " ")) code = 1;
    return code;
}

} // namespace aligno
