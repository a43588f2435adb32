#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace aligno {

// The games finished against one opponent since the statistics were last cleared.
struct Bilan {
    int gagneesVerts = 0, gagneesRouges = 0, nulles = 0, abandonnees = 0;
    bool operator==(const Bilan&) const = default;
};

// One Bilan for each opponent: two players, the computer's four levels, network play.
inline constexpr int adversairesStatistiques = 6;
using Statistiques = std::array<Bilan, adversairesStatistiques>;

// What single-station play remembers between runs. A value missing from the file, or of the
// wrong type or out of range there, is none: the program keeps its own.
struct Preferences {
    std::optional<QString> pseudoVerts, pseudoRouges;
    // 0 two players, 1 to 4 the computer's levels from débutant to parfait.
    std::optional<int> niveau;
    std::optional<bool> analyse, jetonsContrastes;
    std::optional<bool> sons;
    // Always read, a count missing or damaged being 0.
    std::optional<Statistiques> statistiques;
    // The main window's size, without its frame.
    std::optional<QSize> taille = std::nullopt;
    // The folder network play shares, chosen by the person instead of the program's own, and the
    // program's folder it was chosen from (empty: none chosen).
    std::optional<QString> dossierReseau = std::nullopt;
    std::optional<QString> dossierReseauDuProgramme = std::nullopt;
    // The pseudo last used in network play.
    std::optional<QString> pseudoReseau = std::nullopt;
    bool operator==(const Preferences&) const = default;
};

inline constexpr int niveauxPreferences = 5;

// A settings file larger than this is not ours: it is neither read nor written.
inline constexpr qint64 maxPreferencesSize = 64 * 1024;

// The settings file in the user's usual place for them, for that organisation and application.
QString preferencesFile(const QString& organisation, const QString& application);

// A file that cannot be read, or that is not a settings file, gives no value at all. Only a
// regular file (or a symbolic link to one) of at most maxPreferencesSize is read, and never in a
// way that can block: a FIFO or a device there gives no value.
Preferences loadPreferences(const QString& file);

// How a save went.
struct PreferencesSaved {
    enum class Outcome {
        saved,
        leftAsItIs, // the file is not a regular file of ours (a FIFO, a device, too large): kept
        failed,     // the file could not be written
    };
    Outcome outcome = Outcome::saved;
    QString raison; // why it failed, in French
    // The file found was not one of ours (not settings text): kept whole under this name beside
    // it, and a fresh file written in its place.
    QString misDeCote = {};
};

// Writes the values given over those the file holds at that moment, leaving its other keys; two
// copies that save at once take turns. A file that is not settings text is kept aside (misDeCote)
// and a fresh one written. The new
// content replaces the whole file at once; through a symbolic link, the file it points to is
// replaced and the link stays. Anything but a regular file of ours is left as it is.
PreferencesSaved savePreferences(const QString& file, const Preferences& preferences);

// Adds `added` to the counts the file holds when it is saved, so that the games another copy
// counted in the meantime stay counted; `totals` are the counts then saved, none when the file
// could not be written.
struct StatisticsSaved {
    PreferencesSaved saved;
    std::optional<Statistiques> totals;
};
StatisticsSaved addStatistics(const QString& file, const Statistiques& added);

// A regular file under the settings name that is not settings text (random bytes, another kind
// of file) is renamed aside and a fresh one written: returns the name it is kept under, empty when
// the file is ours, missing, not a regular file, or could not be renamed.
QString setAsideIfNotOurs(const QString& file);

} // namespace aligno
