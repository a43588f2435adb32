// The computer's answer as a person waits for it in the real window, with the program's own pause
// and delay: from the person's token at rest (or the start of the game, when the computer opens)
// to the computer's token at rest, by the number of tokens on the board when it is to move. The
// person plays at random among reasonable moves: a win, else a block, else a move that does not
// hand over a win at once, the middle columns more often.
//   bench_computer_answer LEVEL(0-3) GAMES SEED GAMES_FILE
// Prints one line per ply, "ply count median_ms worst_ms", and writes each game's moves to
// GAMES_FILE, one line each; the standard error has "move ply ms" for each of the computer's.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "opponent/opponent.h"
#include "report.h"
#include "rules/gestion_jeu.h"
#include "solver/book.h"
#include "solver/from_grille.h"
#include "solver/position.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::bench;

namespace {

constexpr int kLastPly = 30;
constexpr int kWaitMs = 600000;

int personMove(const solver::Position& p, std::mt19937_64& rng) {
    using Bits = solver::Position::Bits;
    std::vector<int> cols;
    for (int c = 0; c < solver::kWidth; ++c)
        if (p.canPlay(c) && p.isWinningMove(c)) cols.push_back(c);
    if (cols.empty()) {
        const Bits safe = p.nonLosingMoves();
        for (int c = 0; c < solver::kWidth; ++c)
            if (p.canPlay(c) && (safe == 0 || (safe & solver::Position::columnMask(c)))) cols.push_back(c);
    }
    static constexpr double kWeight[] = {1, 2, 3, 4, 3, 2, 1};
    std::vector<double> weights;
    for (int c : cols)
        weights.push_back(kWeight[c]);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return cols[pick(rng)];
}

int height(const Grille& g, int column) {
    int h = 0;
    for (int r = 1; r <= 6; ++r)
        if (g.cell(column, r) != " ") ++h;
    return h;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s LEVEL GAMES SEED GAMES_FILE\n", argv[0]);
        return 2;
    }
    const int level = std::atoi(argv[1]);
    const int games = std::atoi(argv[2]);
    std::mt19937_64 rng(std::strtoull(argv[3], nullptr, 10) * 7919 + static_cast<unsigned>(level));
    std::ofstream gamesFile(argv[4]);

    QTemporaryDir dossier;
    WindowOptions options;
    options.dossier = dossier.path();
    test::Window w(options);
    test::Ui& pal = w.ui;
    if (!w.exposed) {
        std::fprintf(stderr, "the window was never exposed\n");
        return 1;
    }
    std::fprintf(stderr, "book: %s; %d search threads\n", solver::Book::shared() ? "found" : "none",
                 pal.opponent.searchThreads());
    w.clickMenu(pal.menordinateur.at(static_cast<std::size_t>(level)));

    std::map<int, std::vector<double>> byPly;
    const auto clickMenu = [&](QAction* a) {
        if (!a->isEnabled()) return;
        a->trigger();
    };
    for (int g = 0; g < games; ++g) {
        if (pal.state.etat == Phase::inPlay) w.dialogs->answerYes();
        if (pal.state.etat != Phase::noGame) clickMenu(pal.mengo);
        // Each starter in turn, so that the computer moves at every ply.
        clickMenu(g % 2 ? pal.menrougesdab : pal.menvertsdab);
        QElapsedTimer sinceRest;
        sinceRest.start();
        clickMenu(pal.mengo);
        std::string moves;
        while (pal.state.etat == Phase::inPlay && static_cast<int>(moves.size()) <= kLastPly) {
            if (pal.state.joueur == Colour::green) {
                const auto p = solver::positionFromGrille(pal.grille, Colour::green);
                if (!p) break;
                const int c = personMove(*p, rng);
                if (!w.dropIn(c + 1)) break;
                sinceRest.start();
                moves += static_cast<char>('1' + c);
                continue;
            }
            std::array<int, 8> before{};
            for (int c = 1; c <= 7; ++c)
                before[static_cast<std::size_t>(c)] = height(pal.grille, c);
            const int ply = static_cast<int>(moves.size());
            if (!test::waitUntil(
                    [&] { return pal.state.joueur == Colour::green || pal.state.etat != Phase::inPlay; },
                    kWaitMs))
                break;
            const double ms = static_cast<double>(sinceRest.nsecsElapsed()) / 1e6;
            byPly[ply].push_back(ms);
            std::fprintf(stderr, "move %d %.0f\n", ply, ms);
            for (int c = 1; c <= 7; ++c)
                if (height(pal.grille, c) > before[static_cast<std::size_t>(c)])
                    moves += static_cast<char>('0' + c);
        }
        gamesFile << moves << '\n';
        std::fprintf(stderr, "game %d: %s\n", g + 1, moves.c_str());
    }
    for (int ply = 0; ply <= kLastPly; ++ply) {
        auto& v = byPly[ply];
        const double worst = v.empty() ? 0 : *std::max_element(v.begin(), v.end());
        std::printf("%d %zu %.0f %.0f\n", ply, v.size(), median(v), worst);
    }
    return 0;
}
