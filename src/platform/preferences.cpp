#include "platform/preferences.h"

#include <QFile>
#include <QSettings>
#include <array>

#include "platform/pseudo.h"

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

} // namespace

QString preferencesFile(const QString& organisation, const QString& application) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, organisation, application).fileName();
}

Preferences loadPreferences(const QString& file) {
    if (file.isEmpty()) return {};
    const QSettings s(file, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return {};
    return {pseudo(s, clePseudoVerts), pseudo(s, clePseudoRouges), niveau(s),       boolean(s, cleAnalyse),
            boolean(s, cleContrastes), boolean(s, cleSons),        statistiques(s), taille(s)};
}

void savePreferences(const QString& file, const Preferences& p) {
    if (file.isEmpty()) return;
    // QSettings never writes over a file it could not read.
    if (QSettings(file, QSettings::IniFormat).status() == QSettings::FormatError) QFile::remove(file);
    QSettings s(file, QSettings::IniFormat);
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
}

} // namespace aligno
