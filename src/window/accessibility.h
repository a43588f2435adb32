#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "rules/game_state.h"
#include "rules/grille.h"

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

// Makes the board's accessible table; installed once, before any accessible object is asked for.
void installAccessibleFactory();

} // namespace aligno
