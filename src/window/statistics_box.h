#pragma once

#include <QDialog>
#include <array>

#include "platform/preferences.h"

class QLabel;
class QPushButton;

namespace aligno {

// The box "Statistiques": for each opponent, the games won by green, won by red, drawn and
// abandoned. Not modal: the window stays in use while it is open. "Effacer" asks the window to
// clear them; the window shows the result again.
class StatisticsBox : public QDialog {
    Q_OBJECT
  public:
    explicit StatisticsBox(QWidget* parent);

    void montrer(const Statistiques& statistiques);
    // The count shown for opponent a (0 two players, 1 to 4 the levels, 5 network play), column k
    // (won by green, won by red, drawn, abandoned).
    QString shown(std::size_t a, std::size_t k) const;

  signals:
    void effacer();

  private:
    std::array<std::array<QLabel*, 4>, adversairesStatistiques> cells_{};
    QPushButton* effacer_ = nullptr;
};

} // namespace aligno
