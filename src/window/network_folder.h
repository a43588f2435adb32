#pragma once

#include <QString>

#include "platform/dialogs.h"
#include "platform/preferences.h"

namespace aligno {

// The folder network play shares. The program's own folder, as ever, unless the person chose
// another one (through OPTIONS, or at RESEAU when the program's folder cannot be written); the
// choice is remembered in the settings for the program's folder it was made from, so that a copy
// started from a shared folder still plays in that folder.
class NetworkFolder {
  public:
    NetworkFolder(QString programFolder, QString settingsFile, const Preferences& read);

    // The folder in use, without a final '/'.
    const QString& folder() const { return folder_; }
    // The folder in use as the shared files' paths begin (a final '/'); empty when it cannot
    // serve (unknown, a name too long or unreadable).
    QString repertoire() const;
    bool chosen() const { return folder_ != program_; }

    // Opens the folder dialog at the folder in use; true once a folder was chosen and remembered.
    // Choosing the program's own folder forgets the choice.
    bool choose(Dialogs& dialogs);
    // Before network play starts: true when it can go on in the folder in use. The program's own
    // folder that cannot be written is said, and another one offered.
    bool readyForNetwork(Dialogs& dialogs);

  private:
    QString program_;
    QString settings_;
    QString folder_;
};

} // namespace aligno
