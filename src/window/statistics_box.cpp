/*
 * Builds the table of results once, one row for each opponent and one column for each way a game
 * can end, and afterwards only rewrites the text of its cells. The window pushes the counts in
 * through montrer, shown reads a cell back as text, and effacees takes the focus once a clearing
 * is done. The box keeps no counts and clears nothing itself: a click on "Effacer" only goes out
 * as a signal, and the new figures have to come back through montrer.
 */
#include "window/statistics_box.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/texts.h"

namespace aligno {

StatisticsBox::StatisticsBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("statistiques"));
    setWindowTitle(Texts::tr("Statistiques"));
    // In the order of `comptes` in montrer: the two lists are matched by position alone.
    const QString colonnes[] = {Texts::tr("Gagnées\npar les verts"), Texts::tr("Gagnées\npar les rouges"),
                                Texts::tr("Nulles"), Texts::tr("Abandonnées")};
    // One name for each row, in the order of the index into Statistiques, with network play last
    // as Statistics::adversaire puts it. The loop over the rows reads this array by row number, so
    // one more opponent needs its name here too.
    const QString adversaires[] = {Texts::tr("Deux joueurs"),           Texts::tr("L'ordinateur (débutant)"),
                                   Texts::tr("L'ordinateur (moyen)"),   Texts::tr("L'ordinateur (fort)"),
                                   Texts::tr("L'ordinateur (parfait)"), Texts::tr("Réseau")};
    table_ = new QTableWidget(static_cast<int>(adversairesStatistiques), 4, this);
    table_->setObjectName(QStringLiteral("tableStatistiques"));
    table_->setAccessibleName(Texts::tr("Statistiques"));
    for (int k = 0; k < 4; ++k) {
        auto* head = new QTableWidgetItem(colonnes[k]);
        // Read on one line.
        head->setData(Qt::AccessibleTextRole,
                      QString(colonnes[k]).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        table_->setHorizontalHeaderItem(k, head);
    }
    for (int a = 0; a < table_->rowCount(); ++a) {
        table_->setVerticalHeaderItem(a, new QTableWidgetItem(adversaires[a]));
        for (int k = 0; k < 4; ++k) {
            // Every cell gets its item here, since montrer writes through item() without testing
            // it for null.
            auto* cell = new QTableWidgetItem(QStringLiteral("0"));
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table_->setItem(a, k, cell);
        }
    }
    // Drawn as a plain grid of figures on the box's background, every cell in sight.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows move from figure to figure; Tab goes on to the buttons.
    table_->setTabKeyNavigation(false);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->viewport()->setBackgroundRole(QPalette::Window);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
    // With both scroll bars off, a cell outside the table could not be reached, so the minimum
    // size is added up from the headings. Row headings 150 wide and columns of 80, 80, 50 and 90,
    // each with 14 to spare, give 150 + 94 + 94 + 64 + 104 = 506, then 508 with the last 2.
    const auto fit = [this] {
        int w = table_->verticalHeader()->sizeHint().width();
        for (int k = 0; k < table_->columnCount(); ++k)
            w += table_->horizontalHeader()->sectionSizeHint(k) + 14;
        int h = table_->horizontalHeader()->sizeHint().height();
        for (int a = 0; a < table_->rowCount(); ++a)
            h += table_->verticalHeader()->sectionSizeHint(a);
        table_->setMinimumSize(w + 2, h + 2);
    };
    fit();
    // The arrows need a current cell to start from.
    table_->setCurrentCell(0, 0);

    auto* note = new QLabel(
        Texts::tr("Les parties terminées depuis le dernier effacement, sur cet ordinateur."), this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    // The reset role does not close the box, which stays open to show the cleared figures.
    effacer_ = buttons->addButton(Texts::tr("Effacer"), QDialogButtonBox::ResetRole);
    effacer_->setObjectName(QStringLiteral("effacerStatistiques"));
    QPushButton* fermer = buttons->addButton(Texts::tr("Fermer"), QDialogButtonBox::RejectRole);
    // Set explicitly: a dialog without a default button may take its first one, here "Effacer",
    // when Enter is pressed.
    fermer->setDefault(true);
    connect(effacer_, &QPushButton::clicked, this, &StatisticsBox::effacer);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// Overwrites the text of the items already there, so the headings and the current cell stay as
// they were. The loop stops at the shorter of the array and the table.
void StatisticsBox::montrer(const Statistiques& statistiques) {
    for (std::size_t a = 0; a < statistiques.size() && a < adversairesStatistiques; ++a) {
        const Bilan& b = statistiques[a];
        const int comptes[] = {b.gagneesVerts, b.gagneesRouges, b.nulles, b.abandonnees};
        for (int k = 0; k < 4; ++k)
            table_->item(static_cast<int>(a), k)->setText(QString::number(comptes[k]));
    }
}

// A row or column outside the table has no item, so a = 6 throws instead of giving an empty text
// that could pass for a cell's content.
QString StatisticsBox::shown(std::size_t a, std::size_t k) const {
    const QTableWidgetItem* item = table_->item(static_cast<int>(a), static_cast<int>(k));
    if (!item || k >= 4) throw std::out_of_range("StatisticsBox::shown");
    return item->text();
}

void StatisticsBox::effacees() {
    // Read when the focus comes back into the table.
    table_->setAccessibleName(Texts::tr("Statistiques effacées"));
    // A widget receives the keyboard only while its window is active, so the box comes forward
    // before the table asks for the focus.
    activateWindow();
    raise();
    table_->setFocus(Qt::OtherFocusReason);
}

} // namespace aligno
