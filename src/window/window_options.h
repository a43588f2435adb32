#pragma once

#include <QString>
#include <cstdint>

#include "network/protocol.h"
#include "platform/shared_files.h"

namespace aligno {

// What the program fixes and the tests shorten: never a user setting.
struct WindowOptions {
    int pauseMs = 50; // each step of a fall waits more than this; none: no fall, the token is shown landed
    int timerIntervalMs = 1000; // both polls of network play
    QString dossier;            // folder of the two shared files
    // A share that has not answered a load or a save within this ends network play.
    int sharedFilesLimitMs = SharedFiles::defaultLimitMs;
    // A leave reads the players file again after this, to take its line out once more if another
    // copy leaving at the same moment wrote it back.
    int leaveCheckMs = 300;
    // The loads and saves of the shared files; tests put in a share that they can stall.
    SharedFiles::Operations fileOperations = SharedFiles::fileOperations();
    // A network partner whose sign of life has not changed for this long is said to be silent.
    std::int64_t livenessMs = protocol::livenessMs;
    int signOfLifeWriteMs = protocol::signOfLifeWriteMs;
    // Network play reads a change of the two files at once where the system reports it.
    bool watchFolder = true;
    // The boot id written in the sign of life; empty: this machine's (tests play another machine).
    QString bootId;
    // The computer moves no sooner than this after the last token came to rest.
    int computerDelayMs = 400;
    // The computer's choices among equal moves; 0: new ones at each run.
    std::uint64_t computerSeed = 0;
    // The file single-station play's choices are remembered in; empty: nothing is remembered.
    QString reglages;
};

} // namespace aligno
