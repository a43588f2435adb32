#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/pseudo.h"
#include "platform/system_reason.h"

namespace aligno {

namespace {

const QString clePseudoVerts = QStringLiteral("monoposte/pseudoVerts");
const QString clePseudoRouges = QStringLiteral("monoposte/pseudoRouges");
const QString cleNiveau = QStringLiteral("monoposte/adversaire");
const QString cleAnalyse = QStringLiteral("options/analyse");
const QString cleContrastes = QStringLiteral("options/jetonsContrastes");
const QString cleSons = QStringLiteral("options/sons");

const QString groupeStatistiques = QStringLiteral("statistiques");
const std::array<QString, adversairesStatistiques> nomsAdversaires = {
    QStringLiteral("deuxJoueurs"), QStringLiteral("debutant"), QStringLiteral("moyen"),
    QStringLiteral("fort"),        QStringLiteral("parfait"),  QStringLiteral("reseau")};
const std::array<QString, 4> nomsComptes = {QStringLiteral("Verts"), QStringLiteral("Rouges"),
                                            QStringLiteral("Nulles"), QStringLiteral("Abandons")};

std::array<int*, 4> comptes(Bilan& b) {
    return {&b.gagneesVerts, &b.gagneesRouges, &b.nulles, &b.abandonnees};
}

QString cleCompte(std::size_t adversaire, std::size_t compte) {
    return groupeStatistiques + QLatin1Char('/') + nomsAdversaires[adversaire] + nomsComptes[compte];
}
const QString cleTaille = QStringLiteral("fenetre/taille");
const QString cleDossierReseau = QStringLiteral("reseau/dossier");
const QString cleDossierReseauDuProgramme = QStringLiteral("reseau/dossierDuProgramme");
const QString clePseudoReseau = QStringLiteral("reseau/pseudo");

const std::array<QString, niveauxPreferences> nomsNiveaux = {
    QStringLiteral("deux joueurs"), QStringLiteral("débutant"), QStringLiteral("moyen"),
    QStringLiteral("fort"), QStringLiteral("parfait")};

// A text of the file: an INI value is a string unless it holds a comma (a list) or is missing.
std::optional<QString> text(const QSettings& s, const QString& key) {
    const QVariant v = s.value(key);
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

std::optional<QString> pseudo(const QSettings& s, const QString& key) {
    const auto t = text(s, key);
    if (!t || firstCharacters(*t) != *t || withoutControlCharacters(*t) != *t) return std::nullopt;
    return t;
}

std::optional<bool> boolean(const QSettings& s, const QString& key) {
    const auto t = text(s, key);
    if (t == QLatin1String("true")) return true;
    if (t == QLatin1String("false")) return false;
    return std::nullopt;
}

// "largeur x hauteur", each from 1 to a size no screen has.
std::optional<QSize> taille(const QSettings& s) {
    const auto t = text(s, cleTaille);
    if (!t) return std::nullopt;
    const QStringList parts = t->split(u'x');
    if (parts.size() != 2) return std::nullopt;
    bool okW = false, okH = false;
    const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    if (!okW || !okH || w < 1 || h < 1 || w > 30000 || h > 30000) return std::nullopt;
    return QSize(w, h);
}

std::optional<int> niveau(const QSettings& s) {
    const auto t = text(s, cleNiveau);
    for (int i = 0; t && i < niveauxPreferences; ++i)
        if (*t == nomsNiveaux[static_cast<std::size_t>(i)]) return i;
    return std::nullopt;
}

// A count of games: a decimal number from 0 to a million; anything else is 0.
int compte(const QSettings& s, const QString& key) {
    const auto t = text(s, key);
    bool ok = false;
    const int n = t ? t->toInt(&ok) : 0;
    return ok && n >= 0 && n <= 1'000'000 && *t == QString::number(n) ? n : 0;
}

Statistiques statistiques(const QSettings& s) {
    Statistiques st;
    for (std::size_t a = 0; a < st.size(); ++a) {
        const auto c = comptes(st[a]);
        for (std::size_t k = 0; k < c.size(); ++k)
            *c[k] = compte(s, cleCompte(a, k));
    }
    return st;
}

// The settings file as found on disk.
struct OnDisk {
    enum class Kind {
        missing,    // nothing there yet: a save creates it
        ours,       // a regular file small enough, read whole into bytes
        foreign,    // a FIFO, a device, a folder, a dangling link, a file too large: left alone
        unreadable, // a regular file that could not be read: error says why
    };
    Kind kind = Kind::missing;
    QByteArray bytes;
    QByteArray target; // the path a save replaces: the file itself, symbolic links followed
    mode_t mode = 0;   // the permission bits of a file of ours, kept by a save
    int error = 0;
};

// Never opens anything but a regular file, and opens that without blocking: a FIFO or a device
// under the name must neither hang the program nor be written to.
OnDisk onDisk(const QString& file) {
    OnDisk d;
    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        d.kind = errno == ENOENT ? OnDisk::Kind::missing : OnDisk::Kind::unreadable;
        d.error = errno;
        d.target = path;
        return d;
    }
    if (S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.constData(), resolved) == nullptr) {
            d.kind = OnDisk::Kind::foreign;
            return d;
        }
        d.target = resolved;
        if (::stat(d.target.constData(), &st) != 0) {
            d.kind = OnDisk::Kind::foreign;
            return d;
        }
    } else {
        d.target = path;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > maxPreferencesSize) {
        d.kind = OnDisk::Kind::foreign;
        return d;
    }
    const int fd = ::open(d.target.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        d.kind = OnDisk::Kind::unreadable;
        d.error = errno;
        return d;
    }
    // Replaced between the look and the open: judged again on what was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxPreferencesSize) {
        ::close(fd);
        d.kind = OnDisk::Kind::foreign;
        return d;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            d.kind = OnDisk::Kind::unreadable;
            d.error = errno;
            break;
        }
        if (got == 0) {
            d.kind = OnDisk::Kind::ours;
            break;
        }
        d.bytes.append(buffer, got);
        if (d.bytes.size() > maxPreferencesSize) {
            d.kind = OnDisk::Kind::foreign;
            break;
        }
    }
    ::close(fd);
    if (d.kind != OnDisk::Kind::ours) d.bytes.clear();
    d.mode = st.st_mode & 07777;
    return d;
}

// QSettings reads and writes its file by name, blocking and replacing whatever is there: it
// works on a private copy, and only this unit touches the real file.
struct Copy {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("aligno.ini"));

    explicit Copy(const QByteArray& bytes) {
        QFile f(file);
        if (dir.isValid() && f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    QByteArray bytes() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

// The whole new content at once: a temporary file beside the target, renamed onto it. Returns
// errno of the failure, 0 once done.
// `keep` keeps the permission bits `mode` of the file replaced; a new file takes the umask's.
int replace(const QByteArray& target, const QByteArray& bytes, bool keep, mode_t mode) {
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (!QDir().mkpath(info.absolutePath())) return EACCES;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/." + QFile::encodeName(info.fileName()) + "." +
               QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    if (keep) ::fchmod(fd, mode);
    int error = 0;
    if (!writeAll(fd, bytes) || (::fsync(fd) != 0 && errno != EINVAL)) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.constData(), target.constData()) != 0) error = errno;
    if (error != 0) ::unlink(temp.constData());
    return error;
}

// Text as this program writes it: UTF-8 without control characters, each line blank, a comment,
// a [section] or a key=value. Anything else (random bytes, another kind of file) is not read as
// settings, nor written over with our keys.
bool readsAsOurs(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r') return false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') ? !line.endsWith(u']') : line.indexOf(u'=') <= 0) return false;
    }
    const Copy copy(bytes);
    return QSettings(copy.file, QSettings::IniFormat).status() == QSettings::NoError;
}

// Two copies that save at once take turns: an exclusive lock of the folder, whose holder reads the
// file again before it writes. Waited for 5 s at most (a holder stuck on a dead disk): then saved without it.
class FolderLock {
  public:
    explicit FolderLock(const QByteArray& file) {
        const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
        fd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            QThread::msleep(5);
        }
        ::close(fd_);
        fd_ = -1;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_); // lets go of the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

// Renames `path` to a name of its own beside it that nothing holds yet: "aligno.ini.illisible",
// then "aligno.ini.illisible-2"... Returns the new name, empty when it could not be renamed.
QByteArray renameAside(const QByteArray& path) {
    for (int n = 1; n <= 100; ++n) {
        const QByteArray aside = path + ".illisible" + (n == 1 ? QByteArray() : "-" + QByteArray::number(n));
        if (::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, aside.constData(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return {};
        // A file system that cannot refuse to replace: looked at first.
        struct stat st {};
        if (::lstat(aside.constData(), &st) == 0) continue;
        if (errno == ENOENT && ::rename(path.constData(), aside.constData()) == 0) return aside;
        return {};
    }
    return {};
}

// The save, the file read again under the lock: `p`'s values written over the file's, then the
// counts `added` added to those the file holds now. `totals` gets the counts saved.
PreferencesSaved save(const QString& file, const Preferences& p, const Statistiques* added,
                      Statistiques* totals) {
    using Outcome = PreferencesSaved::Outcome;
    if (file.isEmpty()) return {};
    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    const FolderLock lock(path);
    OnDisk d = onDisk(file);
    if (d.kind == OnDisk::Kind::foreign) return {Outcome::leftAsItIs, {}};
    if (d.kind == OnDisk::Kind::unreadable) return {Outcome::failed, systemReason(d.error)};
    // A file the person made read-only is not written over, even by an account that could.
    if (d.kind == OnDisk::Kind::ours && ::access(d.target.constData(), W_OK) != 0)
        return {Outcome::failed, systemReason(errno)};
    PreferencesSaved outcome;
    if (d.kind == OnDisk::Kind::ours && !readsAsOurs(d.bytes)) {
        // Kept whole under a new name; a fresh file takes its place, with the umask's bits.
        const QByteArray aside = renameAside(path);
        if (aside.isEmpty()) return {Outcome::failed, systemReason(errno)};
        outcome.misDeCote = QFile::decodeName(aside);
        d = OnDisk{};
        d.target = path;
    }
    const Copy copy(d.bytes);
    QSettings s(copy.file, QSettings::IniFormat);
    const auto put = [&](const QString& key, const auto& value) {
        if (value) s.setValue(key, *value);
    };
    put(clePseudoVerts, p.pseudoVerts);
    put(clePseudoRouges, p.pseudoRouges);
    if (p.niveau && *p.niveau >= 0 && *p.niveau < niveauxPreferences)
        s.setValue(cleNiveau, nomsNiveaux[static_cast<std::size_t>(*p.niveau)]);
    const auto putBool = [&](const QString& key, std::optional<bool> value) {
        if (value) s.setValue(key, *value ? QStringLiteral("true") : QStringLiteral("false"));
    };
    putBool(cleAnalyse, p.analyse);
    putBool(cleContrastes, p.jetonsContrastes);
    putBool(cleSons, p.sons);
    if (p.statistiques || added) {
        Statistiques st = p.statistiques ? *p.statistiques : statistiques(s);
        if (added) {
            Statistiques more = *added;
            for (std::size_t a = 0; a < st.size(); ++a) {
                const auto c = comptes(st[a]);
                const auto m = comptes(more[a]);
                for (std::size_t k = 0; k < c.size(); ++k)
                    *c[k] = std::min(*c[k] + *m[k], 1'000'000);
            }
        }
        for (std::size_t a = 0; a < st.size(); ++a) {
            const auto c = comptes(st[a]);
            for (std::size_t k = 0; k < c.size(); ++k)
                s.setValue(cleCompte(a, k), QString::number(*c[k]));
        }
        if (totals) *totals = st;
    }
    put(cleDossierReseau, p.dossierReseau);
    put(cleDossierReseauDuProgramme, p.dossierReseauDuProgramme);
    put(clePseudoReseau, p.pseudoReseau);
    if (p.taille && p.taille->isValid())
        s.setValue(cleTaille, QStringLiteral("%1x%2").arg(p.taille->width()).arg(p.taille->height()));
    s.sync();
    if (s.status() == QSettings::AccessError) return {Outcome::failed, systemReason(EIO), outcome.misDeCote};
    if (const int error = replace(d.target, copy.bytes(), d.kind == OnDisk::Kind::ours, d.mode); error != 0)
        return {Outcome::failed, systemReason(error), outcome.misDeCote};
    return outcome;
}

} // namespace

QString preferencesFile(const QString& organisation, const QString& application) {
    // The place QSettings gives it, found without opening it as QSettings would.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return {};
    return folder + QLatin1Char('/') + organisation + QLatin1Char('/') + application + QStringLiteral(".ini");
}

Preferences loadPreferences(const QString& file) {
    if (file.isEmpty()) return {};
    const OnDisk d = onDisk(file);
    if (d.kind != OnDisk::Kind::ours || !readsAsOurs(d.bytes)) return {};
    const Copy copy(d.bytes);
    const QSettings s(copy.file, QSettings::IniFormat);
    Preferences p{
        pseudo(s, clePseudoVerts), pseudo(s, clePseudoRouges), niveau(s),       boolean(s, cleAnalyse),
        boolean(s, cleContrastes), boolean(s, cleSons),        statistiques(s), taille(s)};
    p.dossierReseau = text(s, cleDossierReseau);
    p.dossierReseauDuProgramme = text(s, cleDossierReseauDuProgramme);
    p.pseudoReseau = pseudo(s, clePseudoReseau);
    return p;
}

PreferencesSaved savePreferences(const QString& file, const Preferences& p) {
    return save(file, p, nullptr, nullptr);
}

StatisticsSaved addStatistics(const QString& file, const Statistiques& added) {
    Statistiques totals{};
    StatisticsSaved out{save(file, {}, &added, &totals), std::nullopt};
    if (out.saved.outcome == PreferencesSaved::Outcome::saved) out.totals = totals;
    return out;
}

QString setAsideIfNotOurs(const QString& file) {
    if (file.isEmpty()) return {};
    {
        const OnDisk d = onDisk(file);
        if (d.kind != OnDisk::Kind::ours || readsAsOurs(d.bytes)) return {};
    }
    // The save sets it aside and writes the fresh file, judging again under the lock.
    return savePreferences(file, {}).misDeCote;
}

} // namespace aligno
