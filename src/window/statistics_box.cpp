/*
 * Builds a fixed grid of counts and refills it on request. The constructor lays out row 0 for the
 * outcomes and column 0 for the opponents, and keeps each count's label in cells_, where montrer
 * later writes and shown reads back. A click on the clearing button is only passed on as the
 * effacer signal, so the figures change when the receiver calls montrer again.
 */
#include "window/statistics_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/texts.h"

namespace aligno {

StatisticsBox::StatisticsBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("statistiques"));
    setWindowTitle(Texts::tr("Statistiques"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    const QString colonnes[] = {Texts::tr("Gagnées\npar les verts"), Texts::tr("Gagnées\npar les rouges"),
                                Texts::tr("Nulles"), Texts::tr("Abandonnées")};
    for (int k = 0; k < 4; ++k) {
        auto* head = new QLabel(colonnes[k], this);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, k + 1);
    }
    const QString adversaires[] = {Texts::tr("Deux joueurs"),           Texts::tr("L'ordinateur (débutant)"),
                                   Texts::tr("L'ordinateur (moyen)"),   Texts::tr("L'ordinateur (fort)"),
                                   Texts::tr("L'ordinateur (parfait)"), Texts::tr("Réseau")};
    // Row 0 and column 0 hold the headings, so cells_[a][k] sits at row a + 1, column k + 1:
    // cells_[5][2] is at row 6, column 3. adversaires needs a name for each row of cells_.
    for (std::size_t a = 0; a < cells_.size(); ++a) {
        const int row = static_cast<int>(a) + 1;
        grid->addWidget(new QLabel(adversaires[a], this), row, 0);
        for (std::size_t k = 0; k < 4; ++k) {
            auto* cell = new QLabel(QStringLiteral("0"), this);
            cell->setAlignment(Qt::AlignCenter);
            cells_[a][k] = cell;
            grid->addWidget(cell, row, static_cast<int>(k) + 1);
        }
    }
    auto* note = new QLabel(
        Texts::tr("Les parties terminées depuis le dernier effacement, sur cet ordinateur."), this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    // ResetRole triggers neither accepted nor rejected, so the box stays open after this click.
    effacer_ = buttons->addButton(Texts::tr("Effacer"), QDialogButtonBox::ResetRole);
    effacer_->setObjectName(QStringLiteral("effacerStatistiques"));
    QPushButton* fermer = buttons->addButton(Texts::tr("Fermer"), QDialogButtonBox::RejectRole);
    fermer->setDefault(true);
    connect(effacer_, &QPushButton::clicked, this, &StatisticsBox::effacer);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

void StatisticsBox::montrer(const Statistiques& statistiques) {
    for (std::size_t a = 0; a < cells_.size(); ++a) {
        const Bilan& b = statistiques[a];
        // Same order as the column headings in the constructor; swapping two entries here would
        // put counts under the wrong heading.
        const int comptes[] = {b.gagneesVerts, b.gagneesRouges, b.nulles, b.abandonnees};
        for (std::size_t k = 0; k < 4; ++k)
            cells_[a][k]->setText(QString::number(comptes[k]));
    }
}

QString StatisticsBox::shown(std::size_t a, std::size_t k) const {
    return cells_.at(a).at(k)->text();
}

} // namespace aligno
