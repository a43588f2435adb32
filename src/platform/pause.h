#pragma once

namespace aligno {

// Waits until more than `ms` milliseconds have passed, handling the window's events meanwhile
// (at least once), without keeping a processor busy.
void pause(int ms);

} // namespace aligno
