// A copy of the program counting games into a settings file: add_statistics FILE GAMES OPPONENT
// adds GAMES games won by green against OPPONENT (0 to 5) and one draw of network play with each.
// Exit status 0 once every game was saved, 1 when one was not.
#include <cstdlib>

#include <QString>

#include "platform/preferences.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int games = std::atoi(argv[2]);
    const auto opponent = static_cast<std::size_t>(std::atoi(argv[3]));
    if (opponent >= aligno::adversairesStatistiques) return 2;
    int failed = 0;
    for (int g = 0; g < games; ++g) {
        aligno::Statistiques added{};
        added[opponent].gagneesVerts = 1;
        added[5].nulles = 1;
        if (!aligno::addStatistics(file, added).totals) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
