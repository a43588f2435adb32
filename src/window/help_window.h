#pragma once

#include <QDialog>

class QTextEdit;

namespace aligno {

class Pictures;

// The help: the rules, how to play a move, the history, the computer, the analysis, network play
// and the keys, in short sentences with pictures drawn from the game's own. A window of its own,
// not modal: the game stays in reach while it is open.
class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    HelpWindow(Pictures& pictures, QWidget* parent);

    // The text shown, without its markup.
    QString plainText() const;

  private:
    // A text view rather than a browser, whose accessible object is a label: a screen reader
    // follows its caret line by line.
    QTextEdit* texte_;
};

} // namespace aligno
