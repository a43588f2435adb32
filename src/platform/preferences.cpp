#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <array>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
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

} // namespace

QString preferencesFile(const QString& organisation, const QString& application) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, organisation, application).fileName();
}

Preferences loadPreferences(const QString& file) {
    if (file.isEmpty()) return {};
    const OnDisk d = onDisk(file);
    if (d.kind != OnDisk::Kind::ours) return {};
    const Copy copy(d.bytes);
    const QSettings s(copy.file, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return {};
    return {pseudo(s, clePseudoVerts), pseudo(s, clePseudoRouges), niveau(s),       boolean(s, cleAnalyse),
            boolean(s, cleContrastes), boolean(s, cleSons),        statistiques(s), taille(s)};
}

PreferencesSaved savePreferences(const QString& file, const Preferences& p) {
    using Outcome = PreferencesSaved::Outcome;
    if (file.isEmpty()) return {};
    const OnDisk d = onDisk(file);
    if (d.kind == OnDisk::Kind::foreign) return {Outcome::leftAsItIs, {}};
    if (d.kind == OnDisk::Kind::unreadable) return {Outcome::failed, systemReason(d.error)};
    // A file the person made read-only is not written over, even by an account that could.
    if (d.kind == OnDisk::Kind::ours && ::access(d.target.constData(), W_OK) != 0)
        return {Outcome::failed, systemReason(errno)};
    const Copy copy(d.bytes);
    // QSettings never writes over a file it could not read.
    if (QSettings(copy.file, QSettings::IniFormat).status() == QSettings::FormatError)
        QFile::remove(copy.file);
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
    if (p.statistiques) {
        Statistiques st = *p.statistiques;
        for (std::size_t a = 0; a < st.size(); ++a) {
            const auto c = comptes(st[a]);
            for (std::size_t k = 0; k < c.size(); ++k)
                s.setValue(cleCompte(a, k), QString::number(*c[k]));
        }
    }
    if (p.taille && p.taille->isValid())
        s.setValue(cleTaille, QStringLiteral("%1x%2").arg(p.taille->width()).arg(p.taille->height()));
    s.sync();
    if (s.status() == QSettings::AccessError) return {Outcome::failed, systemReason(EIO)};
    if (const int error = replace(d.target, copy.bytes(), d.kind == OnDisk::Kind::ours, d.mode); error != 0)
        return {Outcome::failed, systemReason(error)};
    return {};
}

} // namespace aligno
