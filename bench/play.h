#pragma once

#include <functional>

namespace aligno {
class Tpal;
}

namespace aligno::bench {

// The scripted game of both programs: 42 drops, columns 1 to 7, ending in a draw.
inline constexpr const char* drawnGame = "656173566152215676422337377473141445425321";

// Lets events run, sleeping between them, until the predicate holds or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs);

// What a person does to drop a token: points at the column over the panel, then clicks the
// offered token. False when no token is offered or the pointer did not bring it over the column.
bool dropIn(Tpal& pal, int column);

} // namespace aligno::bench
