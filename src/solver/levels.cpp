#include "solver/levels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "solver/lookahead.h"

namespace aligno::solver {

namespace {

using Scores = std::array<std::optional<int>, kWidth>;

struct Style {
    double block;       // chance of blocking an immediate threat
    double care;        // chance of not playing under the opponent's winning cell
    int depth;          // plies searched ahead; 0: the board as it is
    double temperature; // how loosely it chooses among moves of close judgement
    double slip;        // chance of playing by the search of `depth` plies over the exact scores
    int quick = 0;      // a slip never into a loss that the opponent completes within so many moves
};

Style style(Level level) {
    // Tuned on bench/tournament: see bench/README.md for what each step wins.
    switch (level) {
    case Level::debutant:
        // A beginner who often misses a threat and often plays under one, but plays the middle
        // gladly: a careful novice wins half its games, moyen most of them.
        return {0.4, 0.5, 0, 2.5, 0};
    case Level::moyen:
        return {1, 1, 2, 6.0, 0};
    case Level::fort:
        // Its slips are glances one ply deep, on one move in five: most often a best move anyway,
        // and never into a loss the opponent completes within four of its moves, which a searching
        // player would find. Fewer glances brought it too close to parfait; glances into quick
        // losses let a four-ply searcher win.
        return {1, 1, 1, 6.0, 0.20, 4};
    case Level::parfait:
        break;
    }
    return {1, 1, 0, 0, 0};
}

int pick(const std::vector<int>& cols, std::mt19937_64& rng) {
    return cols[std::uniform_int_distribution<std::size_t>(0, cols.size() - 1)(rng)];
}

bool chance(double p, std::mt19937_64& rng) {
    return p >= 1 || (p > 0 && std::uniform_real_distribution<double>(0, 1)(rng) < p);
}

std::vector<int> legal(const Position& p) {
    std::vector<int> cols;
    for (int c = 0; c < kWidth; ++c)
        if (p.canPlay(c)) cols.push_back(c);
    return cols;
}

std::vector<int> columnsOf(Position::Bits cells) {
    std::vector<int> cols;
    for (int c = 0; c < kWidth; ++c)
        if (cells & Position::columnMask(c)) cols.push_back(c);
    return cols;
}

// The columns of the highest score, among those given.
std::vector<int> best(const Scores& s, const std::vector<int>& among) {
    std::vector<int> cols;
    for (int c : among) {
        const int v = *s[static_cast<std::size_t>(c)];
        if (cols.empty() || v > *s[static_cast<std::size_t>(cols[0])])
            cols.assign(1, c);
        else if (v == *s[static_cast<std::size_t>(cols[0])])
            cols.push_back(c);
    }
    return cols;
}

std::vector<int> scored(const Scores& s) {
    std::vector<int> cols;
    for (int c = 0; c < kWidth; ++c)
        if (s[static_cast<std::size_t>(c)]) cols.push_back(c);
    return cols;
}

// A move drawn with weight exp((score - best) / temperature).
int loosely(const Scores& s, const std::vector<int>& among, double temperature, std::mt19937_64& rng) {
    const int top = *s[static_cast<std::size_t>(best(s, among)[0])];
    std::vector<double> weights;
    for (int c : among)
        weights.push_back(std::exp((*s[static_cast<std::size_t>(c)] - top) / temperature));
    std::discrete_distribution<std::size_t> draw(weights.begin(), weights.end());
    return among[draw(rng)];
}

// A stop token that fires at the caller's request or when the time is up, whichever comes first.
class Deadline {
  public:
    Deadline(std::stop_token outer, std::chrono::milliseconds limit)
        : forward_(std::move(outer), Forward{&source_}) {
        if (limit == Budget::unlimited) return;
        timer_ = std::jthread([this, limit](std::stop_token own) {
            std::mutex m;
            std::unique_lock lock(m);
            std::condition_variable_any cv;
            if (!cv.wait_for(lock, own, limit, [] { return false; }) && !own.stop_requested()) {
                expired_.store(true);
                source_.request_stop();
            }
        });
    }
    std::stop_token token() const { return source_.get_token(); }
    bool expired() const { return expired_.load(); }

  private:
    struct Forward {
        std::stop_source* source;
        void operator()() const { source->request_stop(); }
    };
    std::stop_source source_;
    std::atomic<bool> expired_{false};
    std::stop_callback<Forward> forward_;
    std::jthread timer_; // last: stopped and joined before the rest goes
};

Choice debutant(const Position& p, const Style& st, std::mt19937_64& rng) {
    std::vector<int> cols = legal(p);
    const Position::Bits threats = p.possible() & p.opponentWinningCells();
    if (threats) {
        if (chance(st.block, rng)) return {pick(columnsOf(threats), rng)};
        // Its mind on its own plan, it does not see the threat.
        std::vector<int> elsewhere;
        std::copy_if(cols.begin(), cols.end(), std::back_inserter(elsewhere),
                     [&](int c) { return !(threats & Position::columnMask(c)); });
        if (!elsewhere.empty()) cols = elsewhere;
    }
    if (chance(st.care, rng)) {
        const Position::Bits under = p.possible() & (p.opponentWinningCells() >> 1);
        std::vector<int> safe;
        std::copy_if(cols.begin(), cols.end(), std::back_inserter(safe),
                     [&](int c) { return !(under & Position::columnMask(c)); });
        if (!safe.empty()) cols = safe;
    }
    Scores s{};
    for (int c : cols) {
        Position q = p;
        q.play(c);
        s[static_cast<std::size_t>(c)] = -evaluate(q);
    }
    return {loosely(s, cols, st.temperature, rng)};
}

Choice moyen(const Position& p, const Style& st, std::mt19937_64& rng, std::stop_token stop,
             const Budget& budget) {
    const Lookahead la = lookahead(p, st.depth, budget.lookaheadNodes, std::move(stop));
    if (la.stopped) return {};
    if (la.depth == 0) return {pick(legal(p), rng)};
    return {loosely(la.scores, scored(la.scores), st.temperature, rng)};
}

Choice fort(Solver& solver, const Position& p, const Style& st, std::mt19937_64& rng, std::stop_token stop,
            const Budget& budget) {
    // The clock runs from the start of the move, the depth-limited search included.
    const bool timed = budget.exact.count() > 0;
    std::optional<Deadline> deadline;
    if (timed) deadline.emplace(stop, budget.exact);
    const Lookahead la = lookahead(p, kCells, budget.lookaheadNodes, stop);
    if (la.stopped) return {};
    std::vector<int> order = legal(p);
    if (la.depth > 0) {
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            return *la.scores[static_cast<std::size_t>(x)] > *la.scores[static_cast<std::size_t>(y)];
        });
    }

    // The most promising columns are solved first, so that a cut leaves their exact scores.
    Scores exact{};
    bool cut = !timed;
    if (timed) {
        for (int c : order) {
            Position q = p;
            q.play(c);
            const SolveResult r = solver.solve(q, deadline->token());
            if (r.stopped) {
                if (stop.stop_requested()) return {};
                cut = true;
                break;
            }
            exact[static_cast<std::size_t>(c)] = -r.score;
        }
    }
    if (!cut) {
        if (chance(st.slip, rng)) {
            const Lookahead glance = lookahead(p, st.depth, budget.lookaheadNodes, stop);
            if (glance.stopped) return {};
            if (glance.depth > 0) {
                // A loss that comes within a few moves is one a searching player sees: the glance
                // keeps to moves whose loss, if any, comes later.
                std::vector<int> later;
                std::copy_if(order.begin(), order.end(), std::back_inserter(later), [&](int c) {
                    const int e = *exact[static_cast<std::size_t>(c)];
                    if (e >= 0) return true;
                    Position q = p;
                    q.play(c);
                    // The opponent's score there is -e, winScore(q) for a win at its next move.
                    return winScore(q) + e + 1 > st.quick;
                });
                if (!later.empty()) return {loosely(glance.scores, later, st.temperature, rng), true};
            }
        }
        return {pick(best(exact, order), rng), true};
    }

    // Out of time: a column known to win is played; columns known to lose are left while another
    // remains; the rest is the depth-limited search's judgement.
    const std::vector<int> solved = scored(exact);
    if (!solved.empty()) {
        const std::vector<int> top = best(exact, solved);
        if (*exact[static_cast<std::size_t>(top[0])] > 0) return {pick(top, rng), false, true};
    }
    std::vector<int> open;
    std::copy_if(order.begin(), order.end(), std::back_inserter(open), [&](int c) {
        const auto& e = exact[static_cast<std::size_t>(c)];
        return !e || *e >= 0;
    });
    if (open.empty()) open = order;
    if (la.depth == 0) return {pick(open, rng), false, true};
    return {pick(best(la.scores, open), rng), false, true};
}

Choice parfait(Solver& solver, const Position& p, std::mt19937_64& rng, std::stop_token stop) {
    const Analysis a = solver.analyse(p, std::move(stop));
    if (a.stopped) return {};
    const std::vector<int> cols = scored(a.scores);
    if (cols.empty()) return {};
    return {pick(best(a.scores, cols), rng), true};
}

} // namespace

Choice choose(Solver& solver, const Position& p, Level level, std::mt19937_64& rng, std::stop_token stop,
              const Budget& budget) {
    if (p.isWon() || p.isFull() || stop.stop_requested()) return {};
    if (const std::vector<int> wins = columnsOf(p.possible() & p.winningCells()); !wins.empty())
        return {pick(wins, rng), level == Level::parfait};
    const Style st = style(level);
    // Every other move loses at once, so blocking keeps the exact score, even against two threats.
    if (const Position::Bits threats = p.possible() & p.opponentWinningCells(); threats && st.block >= 1)
        return {pick(columnsOf(threats), rng), level == Level::parfait};
    switch (level) {
    case Level::debutant:
        return debutant(p, st, rng);
    case Level::moyen:
        return moyen(p, st, rng, std::move(stop), budget);
    case Level::fort:
        return fort(solver, p, st, rng, std::move(stop), budget);
    case Level::parfait:
        break;
    }
    return parfait(solver, p, rng, std::move(stop));
}

std::optional<int> chooseMove(Solver& solver, const Position& p, Level level, std::mt19937_64& rng,
                              std::stop_token stop, const Budget& budget) {
    return choose(solver, p, level, rng, std::move(stop), budget).column;
}

} // namespace aligno::solver
