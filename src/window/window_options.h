#pragma once

#include <QString>
#include <cstdint>

namespace aligno {

// What the program fixes and the tests shorten: never a user setting.
struct WindowOptions {
    int pauseMs = 50;               // each step of a fall waits more than this
    int timerIntervalMs = 1000;     // both polls of network play
    int computerDelayMs = 400;      // the computer moves no sooner after the last token came to rest
    std::uint64_t computerSeed = 0; // the computer's choices among equal moves; 0: new ones each run
    QString dossier;                // folder of the two shared files
};

} // namespace aligno
