/*
 * Checks and edits the list of row snapshots that records a game. isValidRemoteMove judges a list
 * read from the game file: it compares the earlier lines with those recorded here, then relies on
 * isValidSnapshot and newToken for the last one. The functions that edit the list change it in
 * place and leave the move counters to the caller.
 */
#include "rules/history.h"

#include "rules/game_state.h"

namespace aligno {

namespace {

bool onBorder(int c, int r) {
    return c == 0 || r == 0 || c == Grille::ColCount - 1 || r == Grille::RowCount - 1;
}

} // namespace

std::size_t cellIndex(int c, int r) {
    return Grille::index(c, r);
}

const std::string& emptySnapshot() {
    static const std::string empty = [] {
        std::string s(largeurLignes, '-');
        for (int r = 1; r <= Grille::RowCount - 2; ++r)
            for (int c = 1; c <= Grille::ColCount - 2; ++c)
                s[cellIndex(c, r)] = ' ';
        return s;
    }();
    return empty;
}

bool isValidSnapshot(const std::string& s) {
    // The length comes first, so that every index below stays within the string.
    if (s.size() != largeurLignes) return false;
    for (int r = 0; r < Grille::RowCount; ++r)
        for (int c = 0; c < Grille::ColCount; ++c) {
            const char code = s[cellIndex(c, r)];
            if (onBorder(c, r) ? code != '-' : (code != ' ' && code != 'V' && code != 'R')) return false;
        }
    return true;
}

std::optional<NewToken> newToken(const std::string& before, const std::string& after) {
    if (before.size() != largeurLignes || after.size() != largeurLignes) return std::nullopt;
    int differences = 0;
    std::size_t where = 0;
    for (std::size_t i = 0; i < largeurLignes; ++i)
        if (after[i] != before[i]) {
            ++differences;
            where = i;
        }
    if (differences != 1 || before[where] != ' ' || (after[where] != 'V' && after[where] != 'R'))
        return std::nullopt;
    const auto columns = static_cast<std::size_t>(Grille::ColCount);
    // Undoes the row-by-row index: 40 gives column 40 % 9 = 4 and row 40 / 9 = 4.
    return NewToken{static_cast<int>(where % columns), static_cast<int>(where / columns), after[where]};
}

bool isValidRemoteMove(const std::vector<std::string>& file, const std::vector<std::string>& recorded,
                       std::uint8_t moves, char opponentCode) {
    if (file.size() != static_cast<std::size_t>(moves) + 1 || recorded.size() < moves) return false;
    for (std::size_t i = 0; i < moves; ++i)
        if (file[i] != recorded[i]) return false;
    const std::string& after = file.back();
    // With no earlier move the file holds one line, which is compared with the empty board.
    const std::string& before = file.size() >= 2 ? file[file.size() - 2] : emptySnapshot();
    if (!isValidSnapshot(after) || !isValidSnapshot(before)) return false;
    const std::optional<NewToken> token = newToken(before, after);
    // Both snapshots being valid, the token stands on a playing cell, at row 6 at most, so the row
    // below exists.
    if (!token || token->code != opponentCode) return false;
    // Gravity: the cell below is the bottom border or a token.
    const char below = before[cellIndex(token->column, token->row + 1)];
    return below == '-' || below == 'V' || below == 'R';
}

Colour moverOf(std::size_t move, Colour starter) {
    return move % 2 == 1 ? starter : other(starter);
}

void dropFollowingEntries(std::vector<std::string>& listejeu, std::uint8_t poscoup) {
    // Nothing followed the position; this also keeps an empty list away from end() - 1.
    if (listejeu.size() <= poscoup) return;
    // With poscoup 4 and 8 entries, indices 3 to 6 go: the first three moves and the new one
    // remain, 4 in all.
    const auto from = static_cast<std::ptrdiff_t>(poscoup > 0 ? poscoup - 1 : 0);
    listejeu.erase(listejeu.begin() + from, listejeu.end() - 1);
}

void takeBackMove(std::vector<std::string>& listejeu, Grille& grille, int column) {
    if (!listejeu.empty()) listejeu.pop_back();
    // Row 1 is the top, so the first token met is the last one dropped in the column.
    for (int row = 1; row <= Grille::RowCount - 2; ++row) {
        const std::string& code = grille.cell(column, row);
        if (code == std::string(1, tokenCode(Colour::green)) ||
            code == std::string(1, tokenCode(Colour::red))) {
            grille.setCell(column, row, " ");
            return;
        }
    }
}

} // namespace aligno
