/*
 * Keeps the folder used for network play and decides when another replaces it. Paths lose their
 * final slashes on entry, so comparing folder_ with program_ is enough to tell whether a choice is
 * in force. A successful choose writes that state to the settings, and the constructor reads it
 * back at the next start.
 */
#include "window/network_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include <unistd.h>

#include "platform/program_folder.h"
#include "platform/texts.h"

namespace aligno {

namespace {

bool writable(const QString& folder) {
    // Creating a file in a directory takes both write and search permission.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString withoutSlash(QString folder) {
    // The root "/" keeps its slash and an empty path stays empty; "/jeu//" becomes "/jeu".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

NetworkFolder::NetworkFolder(QString programFolder, QString settingsFile, const Preferences& read)
    : program_(withoutSlash(std::move(programFolder))), settings_(std::move(settingsFile)),
      folder_(program_) {
    // The empty strings that choose saves for no choice fail this test, leaving folder_ at
    // program_.
    if (read.dossierReseau && !read.dossierReseau->isEmpty() && read.dossierReseauDuProgramme &&
        withoutSlash(*read.dossierReseauDuProgramme) == program_)
        folder_ = withoutSlash(*read.dossierReseau);
}

QString NetworkFolder::repertoire() const {
    return QFile::decodeName(QByteArray::fromStdString(repertoireOf(folder_)));
}

bool NetworkFolder::choose(Dialogs& dialogs) {
    const QString picked = withoutSlash(dialogs.folderDialog(Texts::tr("Dossier du jeu en réseau"), folder_));
    if (picked.isEmpty()) return false;
    // Checked before folder_ is assigned, so a refusal leaves the folder in use and the settings
    // untouched.
    if (repertoireOf(picked).empty() || !QFileInfo(picked).isDir()) {
        dialogs.showMessage(
            Texts::tr("Le dossier « %1 » ne peut pas servir au jeu en réseau : il est introuvable, "
                      "ou son nom est illisible ou de plus de 255 octets.")
                .arg(QDir::toNativeSeparators(picked)));
        return false;
    }
    folder_ = picked;
    Preferences p;
    // The program's own folder again: no choice is left.
    p.dossierReseau = chosen() ? folder_ : QString();
    p.dossierReseauDuProgramme = chosen() ? program_ : QString();
    savePreferences(settings_, p);
    return true;
}

bool NetworkFolder::readyForNetwork(Dialogs& dialogs) {
    // A folder already chosen passes here without a write test.
    if (chosen() || program_.isEmpty() || writable(program_)) return true;
    if (!dialogs.confirmation(Texts::tr("Le dossier du programme, « %1 », ne peut pas être écrit : le jeu en "
                                        "réseau a besoin d'un dossier que vous et votre adversaire pouvez "
                                        "écrire tous les deux (un dossier partagé).\nChoisir ce dossier ?")
                                  .arg(QDir::toNativeSeparators(program_))))
        return false;
    return choose(dialogs);
}

} // namespace aligno
