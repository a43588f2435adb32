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
};

// Writes the values given, leaving the file's other keys; a damaged file is replaced. The new
// content replaces the whole file at once; through a symbolic link, the file it points to is
// replaced and the link stays. Anything but a regular file of ours is left as it is.
PreferencesSaved savePreferences(const QString& file, const Preferences& preferences);

} // namespace aligno
