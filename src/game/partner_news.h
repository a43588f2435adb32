#pragma once

namespace aligno {

// What network play knows of the partner beyond the state of play, for the status line. The game
// keeps it as it keeps the panel's caption; network play writes it, the window words it.
struct PartnerNews {
    bool synchronised = false; // the folder is kept in step by a sync service
    // About how long a move takes to reach the other copy on this folder, from the replies seen; 0
    // while none was seen.
    int delaiS = 0;
    // Since the partner's sign of life last changed, when that is later than it should be; else 0.
    int silenceS = 0;
    bool partieSuivante = false;   // the game in play follows a finished one of the same pairing
    bool suivantePreparee = false; // the game is over here, and the partner has begun the next one
    bool attendFini = false;       // this copy starts the next game once the partner has seen the last end
    bool operator==(const PartnerNews&) const = default;
};

} // namespace aligno
