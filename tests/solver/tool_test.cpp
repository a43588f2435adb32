#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Where the tool reads from and writes to.
enum class In { bytes, folder, closed };
enum class Out { file, full, closed, firstLineThenClosed, firstLineThenClosedPipeIgnored };

struct Invocation {
    std::vector<std::string> args;
    std::string input;
    // Standard output, each plain line cut to "<position> <score>" (the explored count and the time
    // vary); a line of the analysis is kept whole.
    std::string out = {};
    int status = 0;
    std::string err = {};    // a part of standard error; empty: standard error stays empty
    std::string notErr = {}; // must not appear on standard error
    In in = In::bytes;
    Out to = Out::file;
    std::string limits = {}; // shell commands run first
};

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

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs aligno-solveur as a child process, with the book it finds on its own.
ToolRun run(const Invocation& c) {
    static int count = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("aligno-solveur-test-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    std::filesystem::create_directories(dir);
    const auto in = dir / "in", out = dir / "out", err = dir / "err", status = dir / "status";
    std::ofstream(in, std::ios::binary) << c.input;
    std::string cmd = quoted(ALIGNO_SOLVEUR);
    for (const auto& a : c.args)
        cmd += ' ' + quoted(a);
    cmd += c.in == In::bytes ? " <" + quoted(in) : c.in == In::folder ? " <" + quoted(dir) : " <&-";
    cmd += " 2>" + quoted(err);
    switch (c.to) {
    case Out::file:
        cmd += " >" + quoted(out);
        break;
    case Out::full:
        cmd += " >/dev/full";
        break;
    case Out::closed:
        cmd += " >&-";
        break;
    case Out::firstLineThenClosed:
    case Out::firstLineThenClosedPipeIgnored:
        // The reader leaves after one line; the tool's next write meets the closed pipe, with
        // SIGPIPE as the tool inherits it (by default it kills a program that does not ignore it).
        cmd = std::string(c.to == Out::firstLineThenClosedPipeIgnored ? "trap '' PIPE; " : "") + "{ " + cmd +
              "; echo $? >" + quoted(status) + "; } | head -n 1 >" + quoted(out);
        break;
    }
    cmd = "unset ALIGNO_LIVRE; " + c.limits + cmd;
    ToolRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    if (c.to == Out::firstLineThenClosed || c.to == Out::firstLineThenClosedPipeIgnored)
        r.status = std::atoi(slurp(status).c_str());
    r.out = slurp(out);
    r.err = slurp(err);
    std::filesystem::remove_all(dir);
    return r;
}

// Every line has the same fields, one blank apart: 4 plain, the position and 7 columns analysed.
std::string scoresOnly(const std::string& out, bool analyse) {
    std::istringstream in(out);
    std::string line, result;
    while (std::getline(in, line)) {
        std::vector<std::string> fields(1);
        for (char ch : line) {
            if (ch == ' ')
                fields.emplace_back();
            else
                fields.back() += ch;
        }
        for (const auto& f : fields)
            EXPECT_FALSE(f.empty()) << "« " << line << " »";
        EXPECT_EQ(fields.size(), analyse ? 8u : 4u) << line;
        if (!analyse && fields.size() == 4) {
            EXPECT_EQ(fields[2].find_first_not_of("0123456789"), std::string::npos) << line;
            line = fields[0] + ' ' + fields[1];
        }
        result += line + '\n';
    }
    return result;
}

void check(const Invocation& c) {
    std::string shown;
    for (const auto& a : c.args)
        shown += "« " + a + " » ";
    SCOPED_TRACE(shown + "input « " + c.input.substr(0, 120) + " »");
    const ToolRun r = run(c);
    EXPECT_EQ(r.status, c.status) << r.err;
    bool analyse = false;
    for (const auto& a : c.args)
        analyse = analyse || a == "--analyse";
    EXPECT_EQ(scoresOnly(r.out, analyse), c.out);
    if (c.err.empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    if (!c.notErr.empty()) {
        EXPECT_EQ(r.err.find(c.notErr), std::string::npos) << r.err;
    }
}

const std::string kDeep = "2252576253462244111563365343671351441"; // -1, a handful of positions
const std::string kMiddle = "274552224131661";                     // 0

TEST(Solveur, AnswersPositionsGivenAsArgumentsOrLines) {
    const Invocation cases[] = {
        // What follows the first blank is ignored, however long: the test sets' "<moves> <score>".
        {{}, kDeep + " -1\n" + kMiddle + "\t0\r\n", kDeep + " -1\n" + kMiddle + " 0\n"},
        {{}, kMiddle + " " + std::string(100000, 'x') + "\n", kMiddle + " 0\n"},
        {{}, kMiddle, kMiddle + " 0\n"}, // no final newline
        // Arguments are answered in order, and then standard input is not read.
        {{"--threads", "2", kMiddle, kDeep}, "12a\n", kMiddle + " 0\n" + kDeep + " -1\n"},
        {{"--", kDeep}, "", kDeep + " -1\n"},
        // The empty board is written "." and read back; an empty line is read as it.
        {{"."}, "", ". 1\n"},
        {{}, ".\n\n\r\n", ". 1\n. 1\n. 1\n"},
        {{"--analyse"}, ".\n", ". -2 -1 0 1 0 -1 -2\n"},
        // A byte-order mark is skipped at the head of the input only.
        {{}, "\xEF\xBB\xBF" + kMiddle + "\n", kMiddle + " 0\n"},
        {{},
         "\xEF\xBB\xBF\n\xEF\xBB\xBF" + kDeep + "\n",
         ". 1\n",
         1,
         "ligne 2 : caractère invalide de code 239"},
        {{}, "\xEF\xBB" + kDeep + "\n", "", 1, "ligne 1 : caractère invalide de code 239 (coup 1)"},
        // A full column is "-"; a position with one move left has one score.
        {{"--analyse"},
         "37313333717124171162542\n" + kMiddle + "\n75734113277357564726241632313465225465461\n",
         "37313333717124171162542 - -7 - 3 -8 -2 -7\n" + kMiddle + " -9 -11 -12 0 -11 -11 -11\n" +
             "75734113277357564726241632313465225465461 0 - - - - - -\n"},
    };
    for (const auto& c : cases)
        check(c);
}

// Each refused position is named on standard error; the others are still answered, and the status
// says that something was refused.
TEST(Solveur, RefusesWhatIsNotAPositionToPlay) {
    const std::string full = "757341132773575647262416323134652254654611";
    const Invocation cases[] = {
        {{},
         "12a\n1122334\n4444444\n" + std::string(1000000, '4') + "\n11223345\n " + kDeep + "\n\t\n" + full +
             "\n" + kDeep + "\n",
         kDeep + " -1\n",
         1,
         "ligne 1 : caractère invalide « a » (coup 3), seuls 1 à 7 sont permis\n"
         "ligne 2 : partie déjà gagnée au coup 7, plus aucun coup à jouer\n"
         "ligne 3 : colonne 4 pleine (coup 7)\n"
         "ligne 4 : position trop longue (plus de 4096 caractères)\n"
         "ligne 5 : partie déjà gagnée avant le coup 8\n"
         "ligne 6 : blanc avant la position (la grille vide s'écrit « . »)\n"
         "ligne 7 : blanc avant la position (la grille vide s'écrit « . »)\n"
         "ligne 8 : grille pleine, partie nulle : plus aucun coup à jouer\n"},
        // The same reasons with the analysis, and for arguments.
        {{"--analyse", "1122334", full, kDeep, " 4"},
         "",
         kDeep + " - - - - - -1 -2\n",
         1,
         "argument 2 : partie déjà gagnée au coup 7, plus aucun coup à jouer\n"
         "argument 3 : grille pleine, partie nulle : plus aucun coup à jouer\n"
         "argument 5 : blanc avant la position"},
        {{"12a", kDeep, std::string(5000, '1')},
         "",
         kDeep + " -1\n",
         1,
         "argument 1 : caractère invalide « a » (coup 3), seuls 1 à 7 sont permis\n"
         "argument 3 : position trop longue"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(Solveur, OptionsAreChecked) {
    const Invocation cases[] = {
        {{"--threads", "0"}, "", "", 2, "--threads attend un nombre de 1 à 64\n(aligno-solveur --help"},
        {{"--threads"}, "", "", 2, "--threads attend un nombre"},
        {{"--threads="}, "", "", 2, "--threads attend un nombre de 1 à 64"},
        {{"--threads=2x"}, "", "", 2, "--threads attend un nombre de 1 à 64"},
        {{"--table-mio", "x"}, "", "", 2, "--table-mio attend un nombre de 1 à "},
        // Far beyond a quarter of any machine's memory.
        {{"--table-mio", "999999999"}, "", "", 2, "--table-mio attend un nombre de 1 à "},
        {{"--vite"}, "", "", 2, "option inconnue « --vite »"},
        {{"--analyse=oui"}, "", "", 2, "--analyse n'attend pas de valeur"},
        {{"--sans-livre", "--vite", kDeep}, "", "", 2, "option inconnue « --vite »"},
        {{"--threads=2", "--table-mio=8", "--sans-livre"}, kMiddle + "\n", kMiddle + " 0\n"},
        {{"--threads", "1", "--table-mio", "1", kMiddle}, "", kMiddle + " 0\n"},
    };
    for (const auto& c : cases)
        check(c);
}

// The tool stops at the first failure to read or write, says so and fails: nothing is lost silently.
TEST(Solveur, StopsAtTheFirstInputOrOutputError) {
    std::string many;
    for (int i = 0; i < 20000; ++i) // far more output than a pipe holds
        many += kDeep + "\n";
    const std::string lost = "ligne 20001";
    const Invocation cases[] = {
        {{},
         kMiddle + "\n" + kDeep + "\nx\n",
         "",
         3,
         "aligno-solveur : écriture impossible sur la sortie standard (plus de place sur le périphérique)\n",
         "ligne 3",
         In::bytes,
         Out::full},
        {{kDeep, "x"},
         "",
         "",
         3,
         "écriture impossible sur la sortie standard",
         "argument 2",
         In::bytes,
         Out::full},
        {{"--help"}, "", "", 3, "écriture impossible sur la sortie standard", "", In::bytes, Out::full},
        {{"--version"}, "", "", 3, "écriture impossible sur la sortie standard", "", In::bytes, Out::full},
        {{},
         kDeep + "\n",
         "",
         3,
         "aligno-solveur : la sortie standard est fermée\n",
         "",
         In::bytes,
         Out::closed},
        {{"--threads", "1"},
         many + "x\n",
         kDeep + " -1\n",
         3,
         "aligno-solveur : écriture impossible sur la sortie standard (le lecteur a fermé le tube)\n",
         lost,
         In::bytes,
         Out::firstLineThenClosed},
        {{"--threads", "1"},
         many + "x\n",
         kDeep + " -1\n",
         3,
         "aligno-solveur : écriture impossible sur la sortie standard (le lecteur a fermé le tube)\n",
         lost,
         In::bytes,
         Out::firstLineThenClosedPipeIgnored},
        {{},
         "",
         "",
         3,
         "aligno-solveur : lecture impossible de l'entrée standard (c'est un dossier)\n",
         "",
         In::folder},
        {{}, "", "", 3, "aligno-solveur : l'entrée standard est fermée\n", "", In::closed},
        // Positions as arguments need no standard input.
        {{kDeep}, "", kDeep + " -1\n", 0, "", "", In::closed},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(Solveur, SaysWhenTheTableCannotBeAllocated) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit, and end the program "
                    "on a failed allocation instead of throwing";
#else
    Invocation c{{"--threads", "1", "--table-mio", "512", kDeep},
                 "",
                 "",
                 2,
                 "aligno-solveur : mémoire insuffisante pour une table de 512 Mio (voir --table-mio)\n"};
    c.limits = "ulimit -v 262144; ";
    check(c);
#endif
}

// A book named by ALIGNO_LIVRE that cannot be used is said on standard error, and the book built
// into the tool answers instead; without the book the same line needs no warning.
TEST(Solveur, SaysWhenTheNamedBookIsRefusedAndAnswersFromItsOwn) {
    Invocation refused{
        {"4453"},
        "",
        "4453 -2\n",
        0,
        "livre « /nonexistent/livre.bin » refusé : fichier introuvable ; livre intégré utilisé"};
    refused.limits = "export ALIGNO_LIVRE=/nonexistent/livre.bin; ";
    check(refused);
    Invocation unused = refused;
    unused.args = {"--sans-livre", "4453"};
    unused.err = "";
    check(unused);
}

TEST(Solveur, HelpAndVersionSayHowToUseIt) {
    const ToolRun help = run({{"--help"}, ""});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* part : {"Usage : aligno-solveur [options] [position...]", "--analyse", "--threads N",
                             "par défaut le nombre de cœurs", "--table-mio N", "--sans-livre", "--version",
                             "« --option=valeur »", "grille vide s'écrit « . »", "Codes de sortie",
                             "  3  erreur de lecture ou d'écriture"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;

    const ToolRun version = run({{"--version"}, ""});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("aligno-solveur ")) << version.out;
    EXPECT_EQ(version.out.find_first_not_of("0123456789.\n", 15), std::string::npos) << version.out;
}

} // namespace
