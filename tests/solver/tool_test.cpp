#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs aligno-solveur with `args`, `input` on its standard input, without a book.
ToolRun solveur(const std::string& args, const std::string& input) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("aligno-solveur-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "in", std::ios::binary) << input;
    const std::string cmd = std::string("ALIGNO_LIVRE=/nonexistent '") + ALIGNO_SOLVEUR + "' " + args +
                            " <'" + (dir / "in").string() + "' >'" + (dir / "out").string() + "' 2>'" +
                            (dir / "err").string() + "'";
    ToolRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir / "out");
    r.err = slurp(dir / "err");
    std::filesystem::remove_all(dir);
    return r;
}

// Drops the explored count and the time, which vary, from "<position> <score> <explored> <us>".
std::string scoresOnly(const std::string& out) {
    std::istringstream in(out);
    std::string line, result;
    while (std::getline(in, line)) {
        std::istringstream f(line.front() == ' ' ? "_" + line : line);
        std::string moves, score, explored, us;
        f >> moves >> score >> explored >> us;
        EXPECT_FALSE(us.empty()) << line;
        EXPECT_EQ(explored.find_first_not_of("0123456789"), std::string::npos) << line;
        result += moves + " " + score + "\n";
    }
    return result;
}

TEST(Solveur, ScoresEachLineAndIgnoresWhatFollowsABlank) {
    const ToolRun r =
        solveur("", "2252576253462244111563365343671351441 -1\n274552224131661\t0\r\n1122334\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(scoresOnly(r.out),
              "2252576253462244111563365343671351441 -1\n274552224131661 0\n1122334 -18\n");
}

TEST(Solveur, AnalyseWritesSevenColumnsWithADashForAFullOne) {
    const ToolRun r = solveur("--analyse", "37313333717124171162542\n1122334\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    std::istringstream f(first);
    std::string moves, col[7];
    f >> moves;
    for (auto& c : col)
        f >> c;
    EXPECT_EQ(moves, "37313333717124171162542");
    EXPECT_EQ(col[0], "-");
    EXPECT_EQ(col[2], "-");
    for (int c : {1, 3, 4, 5, 6})
        EXPECT_NE(col[c].find_first_of("0123456789"), std::string::npos) << first;
    EXPECT_EQ(second, "1122334 - - - - - - -"); // the game is over: no column can be played
}

// Each refused line is named on standard error; the others are still answered, and the status
// says that something was refused.
TEST(Solveur, RefusedLinesAreReportedAndTheRestAnswered) {
    const std::string huge(1000000, '4');
    const ToolRun r =
        solveur("", "12a\n1122334\n4444444\n" + huge + "\n11223345\n2252576253462244111563365343671351441\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ligne 1 : caractère invalide « a » (coup 3), seuls 1 à 7 sont permis\n"
                     "ligne 3 : colonne 4 pleine (coup 7)\n"
                     "ligne 4 : ligne trop longue (plus de 4096 caractères)\n"
                     "ligne 5 : partie déjà gagnée avant le coup 8\n");
    EXPECT_EQ(scoresOnly(r.out), "1122334 -18\n2252576253462244111563365343671351441 -1\n");
}

TEST(Solveur, OptionsAreChecked) {
    const struct {
        const char* args;
        int status;
        const char* err;
    } cases[] = {
        {"--threads 0", 2, "--threads attend un nombre de 1 à 64"},
        {"--threads", 2, "--threads attend un nombre"},
        {"--table-mio x", 2, "--table-mio attend un nombre de 1 à 16384"},
        {"--vite", 2, "option inconnue « --vite »"},
    };
    for (const auto& c : cases) {
        const ToolRun r = solveur(c.args, "");
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    }
    const ToolRun ok = solveur("--threads 2 --table-mio 8 --sans-livre", "274552224131661\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(scoresOnly(ok.out), "274552224131661 0\n");
}

TEST(Solveur, HelpSaysHowToUseIt) {
    const ToolRun r = solveur("--help", "");
    EXPECT_EQ(r.status, 0);
    for (const char* part :
         {"Usage : aligno-solveur", "--analyse", "--threads N", "--table-mio N", "--sans-livre"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

} // namespace
