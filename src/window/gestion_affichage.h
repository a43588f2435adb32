#pragma once

namespace aligno {

class Tpal;

// Draws the game onto the window's controls: the tokens offered, the marker, the captions, the
// pseudos, the counts, the scores, the commands and the check marks.
void afficher(Tpal& pal);

} // namespace aligno
