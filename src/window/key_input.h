#pragma once

#include <QtGlobal>
#include <map>

class QKeyEvent;

namespace aligno {

// What a key asks of the window.
struct KeyCommand {
    enum class What {
        none,
        left,       // the offered token one column to the left
        right,      // and to the right
        drop,       // the offered token dropped where it stands
        dropIn,     // the token dropped in `column`
        back,       // one move back in the history, as "<"
        forward,    // one move forward, as ">"
        newGame,    // NOUVELLE PARTIE
        help,       // the help window
        fullScreen, // fullscreen on or off
        leaveFullScreen,
        analysis, // the analysis shown or hidden
        copy,
        paste,
        cursor,     // the board's own cursor moved by (dc, dr), for a screen reader
        readColumn, // the column under the token read from the bottom
        readBoard,  // the whole board read
        status,     // whose turn, the move, the scores, the opponent, the last move
    };
    What what = What::none;
    int column = 0; // 1 to 7, for dropIn
    int dc = 0, dr = 0;
    bool operator==(const KeyCommand&) const = default;
};

// Turns the keys a person presses into the window's commands. A drop key held down drops once:
// its repeats are told from new presses by the key's own events. Qt marks the repeats it
// recognises; on X11 a busy program may receive a repeat as a release and a press of their own,
// which then carry the same timestamp, where a real release and a new press never do.
class KeyInput {
  public:
    KeyCommand press(const QKeyEvent& event);
    void release(const QKeyEvent& event);

  private:
    bool repeated(const QKeyEvent& event) const;
    std::map<int, quint64> lastRelease_; // key → timestamp of its last release
};

} // namespace aligno
