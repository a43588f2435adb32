#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <utility>

#include "game/game.h"
#include "opponent/opponent.h"
#include "platform/texts.h"
#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "window/analysis_view.h"
#include "window/board_view.h"
#include "window/gestion_affichage.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno {

namespace {

constexpr int Columns = Grille::ColCount - 2;
constexpr int Rows = Grille::RowCount - 2;

QString colourName(Colour c) {
    return c == Colour::green ? Texts::tr("vert") : Texts::tr("rouge");
}

QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

QString contentOf(const std::string& code) {
    if (code == "V") return Texts::tr("vert");
    if (code == "R") return Texts::tr("rouge");
    if (code == "G") return Texts::tr("vert, du quatre gagnant");
    if (code == "H") return Texts::tr("rouge, du quatre gagnant");
    return Texts::tr("vide");
}

class BoardAccessible;

// A leaf inside the board, reached through the board's own accessible object.
class BoardChildAccessible : public QAccessibleInterface {
  public:
    explicit BoardChildAccessible(BoardView* board) : board_(board) {}

    bool isValid() const override { return !board_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(board_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    QPointer<BoardView> board_;
};

// Where the latest announcement is read: a line of text inside the board, given the focus while the
// board has it. Two of them take turns, so that each announcement is a move of the focus, which a
// screen reader always speaks.
class AnnouncementAccessible : public BoardChildAccessible {
  public:
    using BoardChildAccessible::BoardChildAccessible;

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    QRect rect() const override {
        return board_ ? QRect(board_->mapToGlobal(QPoint(0, 0)), board_->size()) : QRect();
    }
    // A filler, whose role a screen reader does not say: only the announcement is heard.
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.focusable = true;
        s.focused = focused_ && board_ && board_->hasFocus();
        return s;
    }

    void say(const QString& text) { text_ = text; }
    void setFocused(bool focused) { focused_ = focused; }

  private:
    QString text_;
    bool focused_ = false;
};

// One cell of the board: column c (1 to 7) and row r (1 to 6, from the top) of the cell table.
class CellAccessible : public BoardChildAccessible, public QAccessibleTableCellInterface {
  public:
    CellAccessible(BoardView* board, int c, int r) : BoardChildAccessible(board), c_(c), r_(r) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !board_) return {};
        return Accessibility::cellName(board_->grille(), c_, r_);
    }
    QRect rect() const override {
        if (!board_) return {};
        const QRect r = board_->cellRect(c_, r_);
        return QRect(board_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!board_ || !board_->isVisible()) s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                    : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return c_ - 1; }
    int rowIndex() const override { return r_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    int c_, r_;
};

// The board: a table of 6 rows and 7 columns, row 0 at the top, whose 42 cells are made when first
// asked for and live as long as the board's own accessible object.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit BoardAccessible(BoardView* board) : QAccessibleWidget(board, QAccessible::Table) {}
    ~BoardAccessible() override {
        for (QAccessible::Id id : cells_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : announcements_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    // The focus moves to the other announcement line, which now says `text`.
    void announce(const QString& text) {
        auto* before = announcement(turn_);
        turn_ = 1 - turn_;
        auto* now = announcement(turn_);
        before->setFocused(false);
        now->say(text);
        now->setFocused(true);
        if (!board()->hasFocus()) return;
        QAccessibleEvent event(now, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    BoardView* board() const { return static_cast<BoardView*>(widget()); }

    // Coming back to the board, a screen reader reads the latest announcement with its name.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description && announcements_[turn_] != 0)
            return announcement(turn_)->text(QAccessible::Name);
        return QAccessibleWidget::text(t);
    }

    // The cells, row by row, then the two announcement lines.
    int childCount() const override { return Rows * Columns + 2; }
    QAccessibleInterface* child(int index) const override {
        if (index == Rows * Columns || index == Rows * Columns + 1)
            return announcement(static_cast<std::size_t>(index - Rows * Columns));
        if (index < 0 || index >= Rows * Columns) return nullptr;
        QAccessible::Id& id = cells_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new CellAccessible(board(), index % Columns + 1, index / Columns + 1));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < announcements_.size(); ++i)
            if (announcements_[i] != 0 && QAccessible::accessibleInterface(announcements_[i]) == child)
                return Rows * Columns + static_cast<int>(i);
        auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        if (!cell || child->parent() != this) return -1;
        return cell->rowIndex() * Columns + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = board()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < Rows * Columns; ++i)
            if (board()->cellRect(i % Columns + 1, i / Columns + 1).contains(at)) return child(i);
        return nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= Rows || column < 0 || column >= Columns) return nullptr;
        return child(row * Columns + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return Texts::tr("colonne %1").arg(column + 1); }
    QString rowDescription(int row) const override { return Texts::tr("ligne %1").arg(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Columns; }
    int rowCount() const override { return Rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    AnnouncementAccessible* announcement(std::size_t i) const {
        QAccessible::Id& id = announcements_.at(i);
        if (id == 0) id = QAccessible::registerAccessibleInterface(new AnnouncementAccessible(board()));
        return static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(id));
    }

    mutable std::array<QAccessible::Id, Rows * Columns> cells_{};
    mutable std::array<QAccessible::Id, 2> announcements_{};
    std::size_t turn_ = 0;
};

QAccessibleInterface* factory(const QString& key, QObject* object) {
    if (key == QLatin1String("aligno::BoardView"))
        if (auto* board = qobject_cast<BoardView*>(object)) return new BoardAccessible(board);
    return nullptr;
}

} // namespace

void installAccessibleFactory() {
    static bool installed = false;
    if (std::exchange(installed, true)) return;
    QAccessible::installFactory(factory);
}

QString Accessibility::cellName(const Grille& grille, int c, int r) {
    return Texts::tr("colonne %1, ligne %2 : %3").arg(c).arg(r).arg(contentOf(grille.cell(c, r)));
}

QString Accessibility::panelSentence(int column) const {
    for (Colour c : {Colour::green, Colour::red})
        if (game_.offered(c))
            return Texts::tr("Jeton %1 au-dessus de la colonne %2").arg(colourName(c)).arg(column);
    // The computer's search shows the waiting caption until it plays.
    if (game_.computerPlaysRed() && game_.caption().says == Caption::Says::pleaseWait)
        return Texts::tr("L'ordinateur réfléchit");
    const QString caption = ui_.Paneljeton->caption().simplified();
    if (game_.marker() == Colour::noColour || caption.isEmpty()) return caption;
    return Texts::tr("Jeton %1 : %2").arg(colourName(game_.marker()), caption);
}

Accessibility::Accessibility(const Game& game, const Controls& controls, const Opponent& opponent,
                             std::function<int()> pointedColumn, QObject* parent)
    : QObject(parent), game_(game), ui_(controls), opponent_(opponent),
      pointedColumn_(std::move(pointedColumn)) {
    ui_.grilleVue->setAccessibleName(Texts::tr("Grille"));
    ui_.btncoupprec->setAccessibleName(Texts::tr("Coup précédent"));
    ui_.btncoupsuiv->setAccessibleName(Texts::tr("Coup suivant"));
    ui_.Label1->setAccessibleName(Texts::tr("Jetons et score"));
    nameControls();
    panel_ = panelWithAnalysis();
    follow();
}

void Accessibility::follow() {
    connect(&game_, &Game::stepped, this, [this](const Step& step) {
        if (game_.state().etat != Phase::noGame) sayStep();
        if (step.outcome) sayOutcome(*step.outcome);
    });
    connect(&game_, &Game::gameStarted, this, [this] { say(Texts::tr("Nouvelle partie")); });
    connect(&game_, &Game::controlsChanged, this, [this] {
        nameControls();
        sayPanel();
    });
    connect(&game_, &Game::cellChanged, this, [this](int c, int r) { sendCellChanged(c, r); });
    connect(&opponent_, &Opponent::analysisScores, this, [this] { sayPanel(); });
    // The arrows move the offered token without changing the game; a hidden token hears of its
    // move only once shown.
    ui_.imverte->installEventFilter(this);
    ui_.Imrouge->installEventFilter(this);
}

bool Accessibility::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == ui_.imverte || watched == ui_.Imrouge) && event->type() == QEvent::Move) {
        nameControls();
        sayPanel();
    }
    return false;
}

void Accessibility::moveShown(const Move& move) {
    say(Texts::tr("%1 joue colonne %2, ligne %3")
            .arg(capitalised(colourName(move.colour)))
            .arg(move.column)
            .arg(move.row));
    if (move.outcome) sayOutcome(*move.outcome);
    // The controls kept still while the token fell.
    nameControls();
    sayPanel();
}

// Said after the move or the step that shows it.
void Accessibility::sayOutcome(Outcome outcome) {
    if (outcome == Outcome::draw)
        pendingOutcome_ = Texts::tr("Égalité");
    else
        pendingOutcome_ =
            outcome == Outcome::greenWon ? Texts::tr("Les verts gagnent") : Texts::tr("Les rouges gagnent");
    queueFlush();
}

// A step through the history: the position shown and the move that led to it.
void Accessibility::sayStep() {
    const GameState& s = game_.state();
    if (s.poscoup < 1 || s.poscoup > s.listejeu.size()) return;
    const auto t =
        newToken(s.poscoup >= 2 ? s.listejeu[s.poscoup - 2u] : emptySnapshot(), s.listejeu[s.poscoup - 1u]);
    QString text = Texts::tr("Coup %1 sur %2").arg(s.poscoup).arg(nbcoups(s));
    if (t)
        text +=
            Texts::tr(" : ") + Texts::tr("%1 joue colonne %2, ligne %3")
                                   .arg(capitalised(colourName(t->code == 'V' ? Colour::green : Colour::red)))
                                   .arg(t->column)
                                   .arg(t->row);
    say(text);
}

void Accessibility::sayPanel() {
    const QString panel = panelWithAnalysis();
    if (panel == panel_) return;
    panel_ = panel;
    // Only the latest: arrows pressed in a row say the column the token reached.
    pendingPanel_ = panel;
    queueFlush();
}

void Accessibility::nameControls() {
    const struct {
        QLabel* label;
        const char* name;
    } rows[] = {
        {ui_.pseudoV, QT_TRANSLATE_NOOP("Aligno", "Pseudo des verts")},
        {ui_.pseudoR, QT_TRANSLATE_NOOP("Aligno", "Pseudo des rouges")},
        {ui_.labelnbjetonsV, QT_TRANSLATE_NOOP("Aligno", "Jetons des verts")},
        {ui_.labelnbjetonsR, QT_TRANSLATE_NOOP("Aligno", "Jetons des rouges")},
        {ui_.scoreV, QT_TRANSLATE_NOOP("Aligno", "Score des verts")},
        {ui_.scoreR, QT_TRANSLATE_NOOP("Aligno", "Score des rouges")},
    };
    for (const auto& row : rows)
        row.label->setAccessibleName(Texts::tr("%1 : %2").arg(Texts::tr(row.name), row.label->text()));
    ui_.Paneljeton->setAccessibleName(panelSentence(pointedColumn()));
}

int Accessibility::pointedColumn() const {
    return pointedColumn_();
}

QString Accessibility::panelWithAnalysis() const {
    QString text = panelSentence(pointedColumn());
    const QString mark = ui_.analyse->sentence(pointedColumn() - 1);
    if (game_.analysisShown() && !mark.isEmpty() &&
        (game_.offered(Colour::green) || game_.offered(Colour::red)))
        text += Texts::tr(". ") + Texts::tr("colonne %1 : %2").arg(pointedColumn()).arg(mark.toLower());
    return text;
}

void Accessibility::say(const QString& text) {
    if (text.isEmpty()) return;
    pending_ << text;
    queueFlush();
}

void Accessibility::queueFlush() {
    if (std::exchange(flushQueued_, true)) return;
    // Said once the event at hand is over: a move and the outcome it brings are one announcement.
    QTimer::singleShot(0, this, [this] { flush(); });
}

void Accessibility::flush() {
    flushQueued_ = false;
    QStringList parts = std::exchange(pending_, QStringList());
    if (!pendingOutcome_.isEmpty()) parts << std::exchange(pendingOutcome_, QString());
    if (!pendingPanel_.isEmpty()) parts << std::exchange(pendingPanel_, QString());
    const QString text = parts.join(Texts::tr(". "));
    if (text.isEmpty()) return;
    said_ = text;
    emit announced(text);
    if (!QAccessible::isActive()) return;
    if (auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(ui_.grilleVue)))
        board->announce(text);
}

void Accessibility::sendCellChanged(int c, int r) {
    if (!QAccessible::isActive() || c < 1 || c > Columns || r < 1 || r > Rows) return;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(ui_.grilleVue);
    QAccessibleInterface* cell = board ? board->child((r - 1) * Columns + c - 1) : nullptr;
    if (!cell) return;
    QAccessibleEvent event(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace aligno
