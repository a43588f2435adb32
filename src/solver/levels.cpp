#include "solver/levels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace aligno::solver {

namespace {

int pick(const std::vector<int>& cols, std::mt19937_64& rng) {
    return cols[std::uniform_int_distribution<std::size_t>(0, cols.size() - 1)(rng)];
}

} // namespace

double temperature(Level level) {
    switch (level) {
    case Level::parfait:
        return 0.0;
    // A move that loses a won game costs some 10 to 20 points: fort makes such a slip about once a
    // game, moyen several times, debutant often (it does not even block a threat every time).
    case Level::fort:
        return 3.0;
    case Level::moyen:
        return 8.0;
    case Level::debutant:
        return 20.0;
    }
    return 0.0;
}

std::optional<int> chooseMove(Solver& solver, const Position& p, Level level, std::mt19937_64& rng,
                              std::stop_token stop) {
    if (p.isWon() || p.isFull()) return std::nullopt;
    std::vector<int> cols;
    for (int c = 0; c < kWidth; ++c)
        if (p.isWinningMove(c)) cols.push_back(c);
    if (!cols.empty()) return pick(cols, rng);

    const Position::Bits threats = p.possible() & p.opponentWinningCells();
    if (level != Level::debutant && threats) {
        for (int c = 0; c < kWidth; ++c)
            if (threats & Position::columnMask(c)) cols.push_back(c);
        return pick(cols, rng);
    }

    const Analysis a = solver.analyse(p, stop);
    if (a.stopped) return std::nullopt;
    // Playing under the opponent's winning cell hands it the game: only when nothing else is left.
    const Position::Bits underThreat = p.opponentWinningCells() >> 1;
    for (int c = 0; c < kWidth; ++c) {
        if (a.scores[static_cast<std::size_t>(c)] && !(p.possible() & underThreat & Position::columnMask(c)))
            cols.push_back(c);
    }
    if (cols.empty() || level == Level::parfait) {
        cols.clear();
        for (int c = 0; c < kWidth; ++c)
            if (a.scores[static_cast<std::size_t>(c)]) cols.push_back(c);
    }
    if (cols.empty()) return std::nullopt;

    auto score = [&](int c) { return *a.scores[static_cast<std::size_t>(c)]; };
    const int best =
        score(*std::max_element(cols.begin(), cols.end(), [&](int x, int y) { return score(x) < score(y); }));
    const double t = temperature(level);
    if (t <= 0) {
        std::erase_if(cols, [&](int c) { return score(c) != best; });
        return pick(cols, rng);
    }
    std::vector<double> weights;
    for (int c : cols)
        weights.push_back(std::exp((score(c) - best) / t));
    std::discrete_distribution<std::size_t> choose(weights.begin(), weights.end());
    return cols[choose(rng)];
}

} // namespace aligno::solver
