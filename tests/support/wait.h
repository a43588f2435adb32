#pragma once

#include <functional>

namespace aligno::test {

// Lets events run, sleeping between them, until the predicate holds or the time is up.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

} // namespace aligno::test
