// aligno-solveur: the exact score of the positions read on standard input, one per line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "solver/solver.h"

using namespace aligno::solver;

namespace {

// Longer lines are refused: no game has more than 42 moves, and test-set lines are short.
constexpr std::size_t kMaxLine = 4096;

constexpr const char* kHelp =
    R"(Usage : aligno-solveur [options] < positions

Lit une position par ligne sur l'entrée standard, écrite comme la suite des colonnes jouées
depuis la grille vide (1 à 7, de gauche à droite), par exemple « 4453 ». Une ligne vide est la
grille vide ; ce qui suit le premier blanc est ignoré.

Pour chaque ligne, écrit « <position> <score> <positions explorées> <microsecondes> ».
Le score est celui du joueur qui a le trait : 22 - t pour une victoire, où t est le nombre de
jetons que le gagnant a posés quand il aligne quatre ; 0 pour une égalité ; une défaite est
l'opposé de la victoire de l'adversaire.

Options :
  --analyse        écrit « <position> » puis le score de chacune des sept colonnes
                   (« - » pour une colonne pleine)
  --threads N      nombre de fils de calcul (1 par défaut)
  --table-mio N    taille de la table de transposition en Mio (64 par défaut)
  --sans-livre     n'utilise pas le livre d'ouvertures
  --help           affiche cette aide

Une ligne qui n'est pas une position est signalée sur la sortie d'erreur par « ligne N : »
et la raison ; l'outil passe à la ligne suivante et se termine avec le code 1.
)";

// Reads one line of at most kMaxLine characters; a longer line is consumed to its end and
// flagged. Returns false at the end of the input.
bool readLine(std::FILE* in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int ch = std::getc(in);
    if (ch == EOF) return false;
    for (; ch != EOF && ch != '\n'; ch = std::getc(in)) {
        if (line.size() < kMaxLine)
            line.push_back(static_cast<char>(ch));
        else
            tooLong = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool parseCount(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

int usageError(const std::string& message) {
    std::cerr << "aligno-solveur : " << message << "\n(aligno-solveur --help pour l'aide)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool analyse = false, useBook = true;
    long threads = 1, mib = 64;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (a == "--analyse") {
            analyse = true;
        } else if (a == "--sans-livre") {
            useBook = false;
        } else if (a == "--threads" || a == "--table-mio") {
            const bool isThreads = a == "--threads";
            if (i + 1 >= argc) return usageError(std::string(a) + " attend un nombre");
            if (!parseCount(argv[++i], 1, isThreads ? 64 : 16384, isThreads ? threads : mib))
                return usageError(std::string(a) + (isThreads ? " attend un nombre de 1 à 64"
                                                              : " attend un nombre de 1 à 16384"));
        } else {
            return usageError("option inconnue « " + std::string(a) + " »");
        }
    }

    Solver solver(static_cast<std::size_t>(mib), useBook, static_cast<int>(threads));
    std::string line, error;
    bool tooLong = false, refused = false;
    for (unsigned long number = 1; readLine(stdin, line, tooLong); ++number) {
        if (tooLong) {
            std::cerr << "ligne " << number << " : ligne trop longue (plus de " << kMaxLine
                      << " caractères)\n";
            refused = true;
            continue;
        }
        const std::string moves = line.substr(0, line.find_first_of(" \t"));
        const auto p = Position::fromMoves(moves, &error);
        if (!p) {
            std::cerr << "ligne " << number << " : " << error << "\n";
            refused = true;
            continue;
        }
        if (analyse) {
            const Analysis a = solver.analyse(*p);
            std::cout << moves;
            for (const auto& s : a.scores) {
                if (s)
                    std::cout << ' ' << *s;
                else
                    std::cout << " -";
            }
            std::cout << '\n';
        } else {
            const auto t0 = std::chrono::steady_clock::now();
            const SolveResult r = solver.solve(*p);
            const auto us =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
            std::cout << moves << ' ' << r.score << ' ' << r.explored << ' ' << us.count() << '\n';
        }
        std::cout.flush();
    }
    return refused ? 1 : 0;
}
