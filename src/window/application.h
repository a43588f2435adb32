#pragma once

#include "window/window_options.h"

namespace aligno {

class SessionEnd;
class Tpal;

// Names the application as its desktop entry does, so that a desktop shows the right icon.
void identifyApplication();

// The program's own options: the fixed pause and poll interval, the executable's folder, which
// network play shares, and the user's settings file.
WindowOptions programOptions();

// The end of the session runs the window's leave (Tpal::quitterSession) before the program ends.
void followSessionEnd(SessionEnd& fin, Tpal& pal);

} // namespace aligno
