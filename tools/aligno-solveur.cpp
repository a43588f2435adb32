// aligno-solveur: the exact score of positions given as arguments or read on standard input.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <sched.h>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fcntl.h>

#include "solver/book.h"
#include "solver/solver.h"

using namespace aligno::solver;

namespace {

// Longer positions are refused: no game has more than 42 moves, and what follows the position on
// its line is never kept.
constexpr std::size_t kMaxPosition = 4096;
// kMaxThreads bounds both --threads and the detected core count. Both values, like kMaxPosition,
// are also typed as plain numbers in helpText, so a change here has to be repeated there.
constexpr long kMaxThreads = 64, kDefaultTableMiB = 64;

// These numbers are promised to scripts by the last section of helpText. run() yields 0, 1 or 3;
// status 2 is for bad options and for a lack of memory or threads.
enum ExitStatus { kAllAnswered = 0, kSomeRefused = 1, kCannotRun = 2, kInputOutput = 3 };

// The common reasons in French; the system's text (in the C locale, English) for the rest.
std::string reason(int err) {
    switch (err) {
    case ENOSPC:
        return "plus de place sur le périphérique";
    case EDQUOT:
        return "quota de disque dépassé";
    case EPIPE:
        return "le lecteur a fermé le tube";
    case EBADF:
        return "descripteur fermé ou non ouvert dans ce sens";
    case EIO:
        return "erreur d'entrée-sortie";
    case EFBIG:
        return "fichier trop gros";
    case EROFS:
        return "système de fichiers en lecture seule";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case ENOENT:
        return "fichier ou dossier introuvable";
    case EISDIR:
        return "c'est un dossier";
    case ETIMEDOUT:
        return "délai dépassé";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case ENOMEM:
        return "mémoire insuffisante";
    case EAGAIN:
        return "ressource temporairement indisponible";
    default:
        return std::strerror(err);
    }
}

// Writes the whole of `text`; false on failure, with errno telling why.
bool writeAll(int fd, std::string_view text) {
    // write() may take only part of the text, for instance when a pipe is nearly full, so the loop
    // drops what was taken and offers the rest. An empty text succeeds without any call.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            // A signal that arrives before any byte is written is no failure: the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Standard error is where failures are told: a failure to tell one cannot be told either.
void tell(const std::string& message) {
    (void)writeAll(STDERR_FILENO, message + "\n");
}

int inputOutputError(const std::string& what, int err) {
    tell("aligno-solveur : " + what + " (" + reason(err) + ")");
    return kInputOutput;
}

// Reads errno, so it has to be called straight after the failed write or close, before another
// library call can change the value.
int writeError() {
    return inputOutputError("écriture impossible sur la sortie standard", errno);
}

bool writeOut(std::string_view text) {
    return writeAll(STDOUT_FILENO, text);
}

int usageError(const std::string& message) {
    tell("aligno-solveur : " + message + "\n(aligno-solveur --help pour l'aide)");
    return kCannotRun;
}

int coreCount() {
    // The affinity mask counts the cores this process may run on, which can be fewer than the
    // machine has, under taskset for example. The machine's count serves only when the mask cannot
    // be read.
    cpu_set_t set;
    long n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        n = CPU_COUNT(&set);
    else
        n = static_cast<long>(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0 when it does not know, hence the lower bound of 1. A
    // machine with 96 usable cores gets 64.
    return static_cast<int>(std::clamp(n, 1L, kMaxThreads));
}

// A quarter of the physical memory: a larger table would leave the machine swapping.
long maxTableMiB() {
    // Dividing the pages by 4 before multiplying keeps the product smaller. With 4194304 pages of
    // 4096 bytes (16 GiB), a quarter is 1048576 pages, or 4096 MiB.
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf() gives -1 for a value it cannot tell; the limit is then a fixed 1 GiB.
    if (pages <= 0 || pageSize <= 0) return 1024;
    return std::max(1L, pages / 4 * pageSize / (1L << 20));
}

// Both numbers come from parseOptions, which uses the same ones as the default thread count and as
// the limit of --table-mio, so the help shows what this machine will really accept.
std::string helpText(int cores, long maxMiB) {
    return R"(Usage : aligno-solveur [options] [position...]

Écrit le score exact de chaque position donnée en argument, dans l'ordre ; sans position en
argument, lit une position par ligne sur l'entrée standard. Une position s'écrit comme la suite
des colonnes jouées depuis la grille vide (1 à 7, de gauche à droite), par exemple « 4453 » ; la
grille vide s'écrit « . » (une ligne vide est lue de même). Ce qui suit le premier blanc (espace
ou tabulation) est ignoré, si bien que les lignes « <position> <score> » des jeux d'essai se
lisent telles quelles ; une ligne qui commence par un blanc est refusée. La position compte au
plus 4096 caractères ; une marque d'ordre des octets UTF-8 en tête de l'entrée est ignorée.

Pour chaque position, écrit « <position> <score> <positions explorées> <microsecondes> », la
position telle qu'elle a été donnée (« . » pour la grille vide). Le score est celui du joueur qui
a le trait : 22 - t pour une victoire, où t est le nombre de jetons que le gagnant a posés quand
il aligne quatre ; 0 pour une égalité ; une défaite est l'opposé de la victoire de l'adversaire.
Une partie déjà gagnée et une grille pleine sont refusées, avec ou sans --analyse : plus
personne n'y a de coup à jouer.

Options (« --option valeur » ou « --option=valeur ») :
  --analyse        écrit « <position> » puis le score de chacune des sept colonnes
                   (« - » pour une colonne pleine)
  --threads N      nombre de fils de calcul, de 1 à 64 (par défaut le nombre de cœurs, ici )" +
           std::to_string(cores) + R"()
  --table-mio N    taille de la table de transposition en Mio (64 par défaut), de 1 au quart
                   de la mémoire de la machine (ici )" +
           std::to_string(maxMiB) + R"()
  --sans-livre     n'utilise pas le livre d'ouvertures
  --version        affiche la version
  --help           affiche cette aide
  --               les arguments suivants sont tous des positions

Une position refusée est signalée sur la sortie d'erreur par « ligne N : » (ou « argument N : »)
et la raison ; l'outil passe à la suivante.

Codes de sortie :
  0  toutes les positions ont reçu leur score
  1  au moins une position a été refusée ; les autres ont reçu leur score
  2  option incorrecte, ou mémoire insuffisante pour la table ou les fils de calcul
  3  erreur de lecture ou d'écriture (sortie pleine ou fermée, entrée illisible) : l'outil
     s'arrête à la première, qu'il signale sur la sortie d'erreur
)";
}

// A position as written on a line or in an argument: what precedes the first blank.
struct Entry {
    std::string text; // at most kMaxPosition characters
    // When set, `text` holds only the first kMaxPosition characters and must not be played.
    bool tooLong = false;
    bool startsWithBlank = false;
};

// Does for an argument what LineReader::next does for a line: "4453 12" gives "4453". An empty
// argument stands for the empty grid, while " 4453" also leaves an empty text and is told apart by
// startsWithBlank.
Entry entryOf(std::string_view argument) {
    Entry e;
    const std::string_view text = argument.substr(0, argument.find_first_of(" \t"));
    e.startsWithBlank = text.empty() && !argument.empty();
    e.tooLong = text.size() > kMaxPosition;
    e.text = text.substr(0, kMaxPosition);
    return e;
}

// Reads standard input line by line, keeping only each line's position.
class LineReader {
  public:
    // False at the end of the input or at a read error (error() then says which).
    bool next(Entry& e);
    int error() const { return error_; }

  private:
    // The next byte as 0 to 255, or EOF, from pending_ first and then from stdin.
    int get();
    void skipByteOrderMark();

    std::string pending_; // bytes read ahead, given back before the input's next ones
    std::size_t pendingAt_ = 0;
    bool started_ = false;
    int error_ = 0;
};

int LineReader::get() {
    // Without the cast, a byte above 127 could come out negative where char is signed, and 0xFF
    // would be taken for EOF.
    if (pendingAt_ < pending_.size()) return static_cast<unsigned char>(pending_[pendingAt_++]);
    const int ch = std::getc(stdin);
    // getc() returns EOF both at the end and on a failure; ferror() tells them apart. EIO stands
    // in for an errno of 0, since a zero error_ means that nothing failed.
    if (ch == EOF && std::ferror(stdin)) error_ = errno != 0 ? errno : EIO;
    return ch;
}

// Must run once, before the first line is read. Bytes that turn out not to be the mark are put
// back: an input starting with "44" reads one '4', matches nothing and leaves that '4' in
// pending_.
void LineReader::skipByteOrderMark() {
    static constexpr std::string_view kMark = "\xEF\xBB\xBF";
    std::size_t matched = 0;
    int ch = EOF;
    while (matched < kMark.size() && (ch = get()) == static_cast<unsigned char>(kMark[matched]))
        ++matched;
    if (matched == kMark.size()) return;
    // The bytes that matched are known from the mark itself, so only their count was kept; the one
    // that broke the match follows them, unless the input ended there.
    pending_.assign(kMark.substr(0, matched));
    if (ch != EOF) pending_.push_back(static_cast<char>(ch));
}

bool LineReader::next(Entry& e) {
    if (!started_) {
        started_ = true;
        skipByteOrderMark();
    }
    e = {};
    int ch = get();
    // End of input before any byte means there is no line left. A last line without a newline
    // still has its bytes read below and is answered, and a bare newline gives an empty entry, the
    // empty grid.
    if (ch == EOF) return false;
    bool inPosition = true, overflow = false;
    for (; ch != EOF && ch != '\n'; ch = get()) {
        // The rest of the line is still consumed, so that the next call starts on a new line.
        if (!inPosition) continue;
        if (ch == ' ' || ch == '\t') {
            inPosition = false;
            e.startsWithBlank = e.text.empty() && !overflow;
        } else if (e.text.size() <= kMaxPosition) {
            // With 4096 characters and a '\r', the text reaches 4097 and the '\r' is removed
            // below, so the line is accepted; 4097 real characters stay over the limit. Longer
            // ones only set `overflow`, which bounds the memory a line can take.
            e.text.push_back(static_cast<char>(ch)); // one more than allowed, for a final '\r'
        } else {
            overflow = true;
        }
    }
    if (error_ != 0) return false; // a line cut by the failure is not answered
    // Lines ended by "\r\n" leave their '\r' here. It is removed only when the position runs to
    // the end of the line; after a blank, it was already skipped with the rest.
    if (inPosition && !overflow && !e.text.empty() && e.text.back() == '\r') e.text.pop_back();
    e.tooLong = overflow || e.text.size() > kMaxPosition;
    if (e.tooLong) e.text.resize(kMaxPosition);
    return true;
}

// The position of an entry, or nullopt with the reason it is refused.
std::optional<Position> positionOf(const Entry& e, std::string& error) {
    if (e.tooLong) {
        error = "position trop longue (plus de " + std::to_string(kMaxPosition) + " caractères)";
        return std::nullopt;
    }
    // Has to come before the test for an empty text, which such an entry also has: it would
    // otherwise be scored as the empty grid.
    if (e.startsWithBlank) {
        error = "blanc avant la position (la grille vide s'écrit « . »)";
        return std::nullopt;
    }
    if (e.text.empty() || e.text == ".") return Position{};
    auto p = Position::fromMoves(e.text, &error);
    if (!p) return std::nullopt;
    // Tested before isFull(), so that a game won by the 42nd token is reported as won and not as a
    // draw.
    if (p->isWon()) {
        error = "partie déjà gagnée au coup " + std::to_string(p->nbMoves()) + ", plus aucun coup à jouer";
        return std::nullopt;
    }
    if (p->isFull()) {
        error = "grille pleine, partie nulle : plus aucun coup à jouer";
        return std::nullopt;
    }
    return p;
}

enum class Outcome { answered, refused, writeFailed };

// Handles one position from parsing to output. `where` opens the message of a refusal, "ligne 3"
// for example. A refusal writes nothing on standard output, so output lines can be fewer than
// input lines.
Outcome answer(Solver& solver, bool analyse, const Entry& e, const std::string& where) {
    std::string error;
    const auto p = positionOf(e, error);
    if (!p) {
        tell(where + " : " + error);
        return Outcome::refused;
    }
    std::string out = e.text.empty() ? "." : e.text;
    if (analyse) {
        // A column without a score gives " -", which keeps seven fields on each line.
        for (const auto& s : solver.analyse(*p).scores)
            out += s ? ' ' + std::to_string(*s) : std::string(" -");
    } else {
        // Only the search is timed, without the parsing or the writing.
        const auto t0 = std::chrono::steady_clock::now();
        const SolveResult r = solver.solve(*p);
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
        out += ' ' + std::to_string(r.score) + ' ' + std::to_string(r.explored) + ' ' +
               std::to_string(us.count());
    }
    out += '\n';
    // Each result is written at once, without a stdio buffer, so a program feeding positions
    // through a pipe can read an answer before sending the next.
    return writeOut(out) ? Outcome::answered : Outcome::writeFailed;
}

// The whole text must be one decimal number within lo and hi: "8x", "+8", an empty text and a
// number too large for a long are refused, and `out` then keeps its value.
bool parseCount(std::string_view text, long lo, long hi, long& out) {
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool isOpen(int fd) {
    // Only EBADF means closed; another failure of fcntl() still leaves a descriptor that exists.
    return fcntl(fd, F_GETFL) != -1 || errno != EBADF;
}

// Answers the positions given as arguments, or else every line of standard input.
int run(Solver& solver, bool analyse, char** argv, const std::vector<int>& positions) {
    bool refused = false;
    // Notes a refusal and lets the loop go on; false, which stops it, comes only from a failed
    // write.
    auto count = [&](Outcome o) {
        if (o == Outcome::refused) refused = true;
        return o != Outcome::writeFailed;
    };
    if (!positions.empty()) {
        // `i` is the place in argv, options included: in "--analyse 4453", the position is
        // reported as argument 2.
        for (int i : positions)
            if (!count(answer(solver, analyse, entryOf(argv[i]), "argument " + std::to_string(i))))
                return writeError();
    } else {
        LineReader reader;
        Entry e;
        for (unsigned long number = 1; reader.next(e); ++number)
            if (!count(answer(solver, analyse, e, "ligne " + std::to_string(number)))) return writeError();
        // next() returns false for the end and for a failure alike, so the cause has to be asked
        // for after the loop. A read error takes precedence over earlier refusals.
        if (reader.error() != 0)
            return inputOutputError("lecture impossible de l'entrée standard", reader.error());
    }
    return refused ? kSomeRefused : kAllAnswered;
}

struct Options {
    bool analyse = false, useBook = true;
    long threads = 1, mib = kDefaultTableMiB;
    // Indexes rather than copies, since the messages also need the argument's number.
    std::vector<int> positions; // the indexes in argv of the positions given as arguments
};

// Reads the options into `o`; returns the exit status when the program ends here (an error, the
// help, the version).
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    const int cores = coreCount();
    const long maxMiB = maxTableMiB();
    o.threads = cores;
    bool onlyPositions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (onlyPositions || !arg.starts_with('-')) {
            o.positions.push_back(i);
            continue;
        }
        if (arg == "--") {
            onlyPositions = true;
            continue;
        }
        std::string_view name = arg, value;
        // Only long options are split at '=': "-h=1" stays whole and is refused as unknown.
        const auto equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        if (equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const std::string shown(name);
        if (name == "--threads" || name == "--table-mio") {
            const bool isThreads = name == "--threads";
            // Tests for the '=' and not for an empty value, so that "--threads=" is refused
            // instead of taking the next argument.
            if (equals == std::string_view::npos) {
                if (i + 1 >= argc) return usageError(shown + " attend un nombre");
                value = argv[++i];
            }
            const long hi = isThreads ? kMaxThreads : maxMiB;
            // A repeated option overwrites the earlier value, so the last one counts.
            if (!parseCount(value, 1, hi, isThreads ? o.threads : o.mib))
                return usageError(shown + " attend un nombre de 1 à " + std::to_string(hi));
            continue;
        }
        if (name != "--help" && name != "-h" && name != "--version" && name != "--analyse" &&
            name != "--sans-livre")
            return usageError("option inconnue « " + shown + " »");
        if (equals != std::string_view::npos) return usageError(shown + " n'attend pas de valeur");
        // Arguments are handled in order: an error before --help wins, and what follows it is not
        // looked at. Standard output is closed here because this path returns before main's own
        // final close, and a late write failure would go unnoticed.
        if (name == "--help" || name == "-h")
            return writeOut(helpText(cores, maxMiB)) && close(STDOUT_FILENO) == 0 ? kAllAnswered
                                                                                  : writeError();
        if (name == "--version")
            return writeOut("aligno-solveur " ALIGNO_VERSION "\n") && close(STDOUT_FILENO) == 0
                       ? kAllAnswered
                       : writeError();
        if (name == "--analyse")
            o.analyse = true;
        else
            o.useBook = false;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // A reader that closes the pipe is a write error like any other, told and given status 3,
    // rather than a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    // Checked before anything is opened, which could otherwise take the closed descriptor's number.
    if (!isOpen(STDOUT_FILENO)) {
        tell("aligno-solveur : la sortie standard est fermée");
        return kInputOutput;
    }
    Options o;
    if (const auto status = parseOptions(argc, argv, o)) return *status;
    const auto& [analyse, useBook, threads, mib, positions] = o;
    // Standard input matters only when no position was given as an argument.
    if (positions.empty() && !isOpen(STDIN_FILENO)) {
        tell("aligno-solveur : l'entrée standard est fermée");
        return kInputOutput;
    }

    std::unique_ptr<Solver> solver;
    try {
        // The table size is the user's choice, so a failed allocation is caught apart from those
        // of the search, and its message points to --table-mio.
        solver = std::make_unique<Solver>(static_cast<std::size_t>(mib), useBook, static_cast<int>(threads));
    } catch (const std::bad_alloc&) {
        tell("aligno-solveur : mémoire insuffisante pour une table de " + std::to_string(mib) +
             " Mio (voir --table-mio)");
        return kCannotRun;
    }
    // A book named by ALIGNO_LIVRE and refused is said once, not silently replaced.
    if (useBook && Book::shared() != nullptr && !Book::sharedRefusal().empty())
        tell("aligno-solveur : " + Book::sharedRefusal() + " ; livre intégré utilisé");
    int status = kAllAnswered;
    try {
        status = run(*solver, analyse, argv, positions);
    } catch (const std::bad_alloc&) {
        tell("aligno-solveur : mémoire insuffisante pour la recherche");
        return kCannotRun;
    } catch (const std::system_error& e) {
        tell("aligno-solveur : impossible de lancer les fils de calcul (" + reason(e.code().value()) +
             "), voir --threads");
        return kCannotRun;
    }
    // The failure has already been told; closing and checking again could report a second one for
    // the same cause.
    if (status == kInputOutput) return status;
    // Some file systems report a failed write only when the file is closed.
    if (close(STDOUT_FILENO) != 0) return writeError();
    return status;
}
