#pragma once

#include <QDialog>
#include <array>

#include "platform/preferences.h"

class QPushButton;
class QTableWidget;

namespace aligno {

// The box "Statistiques": for each opponent, the games won by green, won by red, drawn and
// abandoned, as a table. Not modal: the window stays in use while it is open. "Effacer" asks the window to
// clear them; the window shows the result again.
class StatisticsBox : public QDialog {
    Q_OBJECT
  public:
    explicit StatisticsBox(QWidget* parent);

    void montrer(const Statistiques& statistiques);
    // The count shown for opponent a (0 two players, 1 to 4 the levels, 5 network play), column k
    // (won by green, won by red, drawn, abandoned).
    QString shown(std::size_t a, std::size_t k) const;
    // After "Effacer" answered "Oui": the focus back in the table, which says they were cleared.
    void effacees();

  signals:
    void effacer();

  private:
    // A table with row and column headings, which a screen reader reads with each number.
    QTableWidget* table_ = nullptr;
    QPushButton* effacer_ = nullptr;
};

} // namespace aligno
