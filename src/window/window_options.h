#pragma once

#include <QString>

namespace aligno {

// What the program fixes and the tests shorten: never a user setting.
struct WindowOptions {
    int pauseMs = 50;           // each step of a fall waits more than this
    int timerIntervalMs = 1000; // both polls of network play
    QString dossier;            // folder of the two shared files
};

} // namespace aligno
