#pragma once

#include "window/window_options.h"

namespace aligno {

// Names the application as its desktop entry does, so that a desktop shows the right icon.
void identifyApplication();

// The program's own options: the fixed pause and poll interval, and the executable's folder,
// which network play shares.
WindowOptions programOptions();

} // namespace aligno
