#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "rules/game_state.h"
#include "rules/grille.h"

class QAction;

namespace aligno {

class Game;
class Opponent;
struct Controls;
struct Move;

// What a screen reader is given of the window, through Qt's accessibility: the board as a table of
// 6 rows and 7 columns whose cells say their column, row and content; names for the panel, the
// labels and the history buttons; and the announcements of the game as it goes.
//
// Qt 6.4 has no announcement event, and it sends a change of name or description to the bus with
// the object in place of the new text, which Orca cannot speak. So each announcement is a move of
// the focus, which a screen reader always speaks: while the board holds the focus (as it does
// during play), one of two lines of text inside it takes the focus saying the announcement. The
// board's description is the latest one, read when the focus comes back to the board.
//
// The accessible objects themselves are made by Qt only when a client asks for them; without
// assistive technology this class only keeps a few strings up to date.
class Accessibility : public QObject {
    Q_OBJECT
  public:
    // `pointedColumn` is the column (1 to 7) the offered token stands over.
    Accessibility(const Game& game, const Controls& controls, const Opponent& opponent,
                  std::function<int()> pointedColumn, QObject* parent);

    // The latest announcement.
    QString announcement() const { return said_; }
    // A move is on screen: who played where, and how the game ended when it did.
    void moveShown(const Move& move);

    // The cell's accessible name: "colonne 4, ligne 6 : vert".
    static QString cellName(const Grille& grille, int c, int r);

    // What the keys of a player who does not see the board ask for, said at once.
    // The board's own cursor, one cell across (dc) or down (dr); it starts under the token.
    void moveCursor(int dc, int dr);
    // The column from the bottom: "colonne 4 : vert, rouge, libre à la ligne 4".
    void readColumn(int column);
    // The whole board, row by row from the bottom.
    void readBoard();
    // Whose turn it is, the move, the tokens and scores, the opponent, the last move.
    void sayStatus();
    // Why a drop in `column` does nothing now: the column is full, or it is not this player's turn.
    void refuseDrop(int column, bool falling = false);
    // Why a step through the history does nothing: there is no move that way.
    void refuseStep(bool forward, bool falling = false);
    // The token cannot go further that way.
    void refuseEdge(int column);
    // Anything else worth hearing at once: a setting turned on or off, a game copied.
    void tell(const QString& text);

    // The sentences themselves, for the keys above.
    QString columnSentence(int column) const;
    QString boardSentence() const;
    QString statusSentence() const;
    // Who a colour's player is: the pseudo, "l'ordinateur", else the colour ("Vert").
    QString who(Colour c) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // An announcement was made.
    void announced(const QString& text);

  private:
    void follow();
    void nameControls();
    void sayStep();
    void sayOutcome(Outcome outcome);
    // What the panel says: the token offered and the column under it, else its caption.
    QString panelSentence(int column) const;
    void sayPanel();
    void say(const QString& text);
    void queueFlush();
    void flush();
    // The column (1 to 7) under the offered token.
    int pointedColumn() const;
    QString panelWithAnalysis() const;
    void sendCellChanged(int c, int r);
    QString outcomeSentence(Outcome outcome) const;
    QString scoreSentence() const;
    QString opponentSentence() const;
    QString notYourTurn() const;

    int cursorC_ = 0, cursorR_ = 0; // 0 while the cursor has not been used

    const Game& game_;
    const Controls& ui_;
    const Opponent& opponent_;
    std::function<int()> pointedColumn_;

    QString panel_;

    QStringList pending_;
    QString pendingOutcome_;
    QString pendingPanel_;
    bool flushQueued_ = false;
    QString said_;
};

// Makes the board's accessible table and the menus' items; installed once, before any accessible
// object is asked for.
void installAccessibleFactory();

// The name a screen reader gives a menu item or a menu (by its menuAction), in place of its caption.
void setAccessibleCaption(QAction* action, const QString& name);

} // namespace aligno
