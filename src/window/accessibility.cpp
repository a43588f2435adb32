/*
 * Turns what happens in the game into French sentences for screen readers and describes the board
 * and menus to them through Qt's accessibility interfaces. Game signals, shown moves and key
 * commands end in pending texts; a zero-delay timer joins what one event produced into a single
 * announcement, and direct answers flush at once. The announcement goes out as a signal and, when
 * accessibility is active, as a focus move between two text lines inside the board's accessible
 * object. That object is a table which makes its cells, headings and lines when first asked and
 * deletes them with itself. Cells are addressed from 1 in the game's terms and from 0 in Qt's
 * table terms, so conversions between the two recur throughout.
 */
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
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

// Two less than the grid's own counts: the playable cells are addressed from 1 to Columns and from
// 1 to Rows, and the child indexes and id arrays below are sized from these two constants.
constexpr int Columns = Grille::ColCount - 2;
constexpr int Rows = Grille::RowCount - 2;

// A colour other than green reads as red, noColour included, so a caller that may hold noColour
// has to test for it first, as panelSentence does with the marker.
QString colourName(Colour c) {
    return c == Colour::green ? Texts::tr("vert") : Texts::tr("rouge");
}

// Works on its own copy of the text; the emptiness test comes first because text[0] needs a
// character to refer to.
QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The row (1 to 6) a token dropped in `column` would come to rest in; 0 for a full column.
int landingRow(const Grille& grille, int column) {
    // Searches from the bottom, relying on tokens being stacked without gaps. With tokens in rows
    // 6 and 5 the first blank cell met is row 4. Cells marked as part of a winning four are not
    // blank either, so they count as occupied.
    for (int r = Rows; r >= 1; --r)
        if (grille.cell(column, r) == " ") return r;
    return 0;
}

// The colour whose four are marked on the board, green when none is.
Colour winnerShown(const Grille& grille) {
    // Only the red mark is looked for, so green is also the answer for a draw or a game still
    // running. Callers must first know that somebody won; statusSentence tests for the draw
    // beforehand.
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Columns; ++c)
            if (grille.cell(c, r) == "H") return Colour::red;
    return Colour::green;
}

// Codes other than the four listed, the blank cell's " " among them, read as empty.
QString contentOf(const std::string& code) {
    if (code == "V") return Texts::tr("vert");
    if (code == "R") return Texts::tr("rouge");
    if (code == "G") return Texts::tr("vert, du quatre gagnant");
    if (code == "H") return Texts::tr("rouge, du quatre gagnant");
    return Texts::tr("vide");
}

class BoardAccessible;

// The property of a menu's or an item's action that names it for a screen reader.
const char* const accessibleNameProperty = "alignoAccessibleName";

// A leaf inside the board, reached through the board's own accessible object.
class BoardChildAccessible : public QAccessibleInterface {
  public:
    explicit BoardChildAccessible(BoardView* board) : board_(board) {}

    bool isValid() const override { return !board_.isNull(); }
    // No QObject stands behind these leaves. Events about them are therefore built from the
    // interface itself, and they need registering with QAccessible to have an id and a lifetime.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    // Asked of Qt at each call rather than stored, so a leaf keeps no pointer to the board's
    // accessible object that could outlive it.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(board_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    // Becomes null when the board is destroyed. A client may still hold the leaf at that moment,
    // which is why isValid and the methods that use the board test this pointer.
    QPointer<BoardView> board_;
};

// Where the latest announcement is read: a line of text inside the board, given the focus while the
// board has it. Two of them take turns, so that each announcement is a move of the focus, which a
// screen reader always speaks.
class AnnouncementAccessible : public BoardChildAccessible {
  public:
    using BoardChildAccessible::BoardChildAccessible;

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    // No room on screen: a review of what the window shows passes over the announcements.
    QRect rect() const override {
        // The default QSize is invalid, which makes the rectangle empty: it has a position, the
        // board's top left corner, but contains no point.
        return board_ ? QRect(board_->mapToGlobal(QPoint(0, 0)), QSize()) : QRect();
    }
    // A filler, whose role a screen reader does not say: only the announcement is heard.
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.focusable = true;
        // focused_ records which line is current even while the keyboard is elsewhere; the state
        // is reported as focused only when the board really has the focus. When the board regains
        // it, the same line is focused again without further bookkeeping.
        s.focused = focused_ && board_ && board_->hasFocus();
        // The line the focus has left says an announcement already heard.
        s.invisible = !focused_;
        return s;
    }

    void say(const QString& text) { text_ = text; }
    void setFocused(bool focused) { focused_ = focused; }

  private:
    QString text_;
    bool focused_ = false;
};

// The heading of a column ("colonne 4") or of a row ("ligne 6"), which a screen reader says
// when the cursor enters that column or row. Not among the board's children: flat review does
// not read them as cells.
class HeaderAccessible : public BoardChildAccessible {
  public:
    // index counts from 0 within its own role, so column heading 3 reads "colonne 4" and row
    // heading 5 reads "ligne 6".
    HeaderAccessible(BoardView* board, QAccessible::Role role, int index)
        : BoardChildAccessible(board), role_(role), index_(index) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        return role_ == QAccessible::ColumnHeader ? Texts::tr("colonne %1").arg(index_ + 1)
                                                  : Texts::tr("ligne %1").arg(index_ + 1);
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = true;
        return s;
    }

  private:
    QAccessible::Role role_;
    int index_;
};

// Declared ahead because cells ask for their headings, while the board class that keeps those
// headings is defined further down and itself needs the complete cell class.
QAccessibleInterface* header(BoardView* board, QAccessible::Role role, int index);

// One cell of the board: column c (1 to 7) and row r (1 to 6, from the top) of the cell table.
// It takes the focus when the board's cursor comes to it.
class CellAccessible : public BoardChildAccessible, public QAccessibleTableCellInterface {
  public:
    // Takes the column first, then the row, both from 1 as the grid does. The table interface
    // below reports them from 0 and in Qt's row and column terms.
    CellAccessible(BoardView* board, int c, int r) : BoardChildAccessible(board), c_(c), r_(r) {}

    void setFocused(bool focused) { focused_ = focused; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !board_) return {};
        return Accessibility::cellName(board_->grille(), c_, r_);
    }
    // cellRect works in the board's own coordinates; only the corner has to be mapped to the
    // screen, as the size is the same in both.
    QRect rect() const override {
        if (!board_) return {};
        const QRect r = board_->cellRect(c_, r_);
        return QRect(board_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.focusable = true;
        s.focused = focused_ && board_ && board_->hasFocus();
        if (!board_ || !board_->isVisible()) s.invisible = true;
        return s;
    }
    // The cast is needed because this class has two bases: the table cell part lies at another
    // address than the object's start, and a plain this turned into void* would point at the wrong
    // part.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                    : nullptr;
    }

    bool isSelected() const override { return false; }
    // Headings are looked up through the board, so the cells of one column share one heading
    // object instead of making their own.
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return {header(board_, QAccessible::ColumnHeader, c_ - 1)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return {header(board_, QAccessible::RowHeader, r_ - 1)};
    }
    int columnIndex() const override { return c_ - 1; }
    int rowIndex() const override { return r_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    int c_, r_;
    bool focused_ = false;
};

// The board: a table of 6 rows and 7 columns, row 0 at the top, whose 42 cells are made when first
// asked for and live as long as the board's own accessible object.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit BoardAccessible(BoardView* board) : QAccessibleWidget(board, QAccessible::Table) {}
    // Registering handed these objects to Qt's accessibility cache, so they are deleted through it
    // by id and not with delete. An id of 0 marks an object that was not asked for. Having no
    // QObject, the leaves would not be removed from the cache by a widget's destruction.
    ~BoardAccessible() override {
        for (QAccessible::Id id : cells_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : headers_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : announcements_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    // The focus moves to the other announcement line, which now says `text`.
    void announce(const QString& text) {
        // The cell, if one had the focus, gives it up first, so that at most one leaf claims it.
        // The text and both flags are set before an event is sent, because a client may query the
        // line while the event is being handled.
        unfocusCell();
        auto* before = announcement(turn_);
        turn_ = 1 - turn_;
        auto* now = announcement(turn_);
        before->setFocused(false);
        now->say(text);
        now->setFocused(true);
        // A client that reads names rather than following the focus hears of the new text too.
        QAccessibleEvent renamed(now, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        // The name change above is sent regardless, but a focus event while another control has
        // the keyboard would draw the screen reader away from it.
        if (!board()->hasFocus()) return;
        QAccessibleEvent event(now, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    // The focus moves to the cell (c, r), which a screen reader reads with its row and column.
    void focusCell(int c, int r) {
        // turn_ is left as it is: the current line merely loses its focus flag, and the next
        // announcement still goes to the other line.
        unfocusCell();
        announcement(turn_)->setFocused(false);
        // Child indexes run row by row from 0: column 4, row 6 gives 5 * 7 + 3 = 38. Both c and r
        // must lie on the board, which moveCursor checks before calling; the cast below relies on
        // it, as indexes 42 and 43 are announcement lines and not cells.
        focusedCell_ = (r - 1) * Columns + c - 1;
        auto* cell = static_cast<CellAccessible*>(child(focusedCell_));
        cell->setFocused(true);
        if (!board()->hasFocus()) return;
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    // One array holds both kinds of heading, the 7 columns first and then the rows: row heading 2
    // is found at 7 + 2 = 9.
    QAccessibleInterface* headerCell(QAccessible::Role role, int index) const {
        const std::size_t i =
            static_cast<std::size_t>(role == QAccessible::ColumnHeader ? index : Columns + index);
        QAccessible::Id& id = headers_.at(i);
        // id refers to the array's own element, so the assignment is what makes later calls find
        // the same heading instead of registering another.
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new HeaderAccessible(board(), role, index));
        return QAccessible::accessibleInterface(id);
    }

    BoardView* board() const { return static_cast<BoardView*>(widget()); }

    // Coming back to the board, a screen reader reads the latest announcement with its name.
    QString text(QAccessible::Text t) const override {
        // The id is tested first so that merely asking for a description does not create a line
        // that has nothing to say.
        if (t == QAccessible::Description && announcements_[turn_] != 0)
            return announcement(turn_)->text(QAccessible::Name);
        return QAccessibleWidget::text(t);
    }

    // The cells, row by row, then the two announcement lines.
    int childCount() const override { return Rows * Columns + 2; }
    QAccessibleInterface* child(int index) const override {
        // Indexes 42 and 43 are the announcement lines; they must be sorted out before the range
        // test below, which rejects whatever is not a cell.
        if (index == Rows * Columns || index == Rows * Columns + 1)
            return announcement(static_cast<std::size_t>(index - Rows * Columns));
        if (index < 0 || index >= Rows * Columns) return nullptr;
        QAccessible::Id& id = cells_[static_cast<std::size_t>(index)];
        // The inverse of the index made in focusCell: 38 gives column 38 % 7 + 1 = 4 and row 38 /
        // 7 + 1 = 6.
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new CellAccessible(board(), index % Columns + 1, index / Columns + 1));
        return QAccessible::accessibleInterface(id);
    }
    // The lines are compared by identity first, since they offer no table cell interface and would
    // otherwise be taken for strangers. Lines not yet made are skipped rather than created. A
    // cell's index follows from its row and column, once its parent shows that it belongs to this
    // board.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < announcements_.size(); ++i)
            if (announcements_[i] != 0 && QAccessible::accessibleInterface(announcements_[i]) == child)
                return Rows * Columns + static_cast<int>(i);
        // tableCellInterface is not a const method, hence the const_cast; the child is not
        // changed. Headings offer no such interface and so get -1, in keeping with their not being
        // children.
        auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        if (!cell || child->parent() != this) return -1;
        return cell->rowIndex() * Columns + cell->columnIndex();
    }
    // The point arrives in screen coordinates and is brought into the board's before the cells are
    // tried in turn. The announcement lines are left out, having no area to hit, and a point
    // outside the cells gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = board()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < Rows * Columns; ++i)
            if (board()->cellRect(i % Columns + 1, i / Columns + 1).contains(at)) return child(i);
        return nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        // Other interfaces, such as the widget's actions, still come from the base class.
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // The column has to be checked here and not left to child: row 0, column 7 would become
        // index 7, a valid index that belongs to the first cell of the next row.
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
    void unfocusCell() {
        if (focusedCell_ < 0) return;
        // The index is reset to -1 in the same step as it is read, so a second call finds no
        // focused cell and does nothing.
        static_cast<CellAccessible*>(child(std::exchange(focusedCell_, -1)))->setFocused(false);
    }
    AnnouncementAccessible* announcement(std::size_t i) const {
        QAccessible::Id& id = announcements_.at(i);
        if (id == 0) id = QAccessible::registerAccessibleInterface(new AnnouncementAccessible(board()));
        return static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(id));
    }

    // Mutable because Qt asks for children through const methods, and those fill the arrays on
    // demand. An id of 0 means not made yet.
    mutable std::array<QAccessible::Id, Rows * Columns> cells_{};
    mutable std::array<QAccessible::Id, 2> announcements_{};
    mutable std::array<QAccessible::Id, Rows + Columns> headers_{};
    // Which of the two announcement lines spoke last, 0 or 1.
    std::size_t turn_ = 0;
    // Child index of the cell the cursor last moved to, or -1 when an announcement line or nothing
    // has taken its place.
    int focusedCell_ = -1;
};

QAccessibleInterface* header(BoardView* board, QAccessible::Role role, int index) {
    // The query makes the board's accessible object through the factory when there is none yet.
    // The dynamic_cast gives null if Qt answers with another kind of interface, and the caller
    // then gets a null heading.
    auto* table =
        board ? dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board)) : nullptr;
    return table ? table->headerCell(role, index) : nullptr;
}

// An item of the menu bar or of a menu, with its own role: a check box for an item that is on or
// off, a radio button for one of a group, so that its state is said both ways; an item that opens
// a menu says so. A name of its own for a screen reader may replace its caption ("?").
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItemAccessible(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

    bool isValid() const override { return owner_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_); }
    QAccessibleInterface* child(int index) const override {
        // An item that opens a menu has exactly one child, the accessible object of that menu;
        // other items are leaves.
        return index == 0 && action_ && action_->menu()
                   ? QAccessible::queryAccessibleInterface(action_->menu())
                   : nullptr;
    }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // this-> is required, as the parameter named child hides the method of the same name.
        return child && child == this->child(0) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!action_) return {};
        if (t == QAccessible::Name) {
            const QString own = action_->property(accessibleNameProperty).toString();
            // The ampersand that marks a caption's access key is taken out, so "&Ouvrir" is read
            // "Ouvrir". A name set through setAccessibleCaption comes first and is used exactly as
            // given.
            return own.isEmpty() ? QString(action_->text()).remove(QLatin1Char('&')) : own;
        }
        if (t == QAccessible::Accelerator) return action_->shortcut().toString(QKeySequence::NativeText);
        // The first item lit in a menu just opened: the menu's name, which is said with it.
        if (t == QAccessible::Description)
            if (auto* menu = qobject_cast<QMenu*>(owner_); menu && menu->activeAction() == action_) {
                const QVariant lit = menu->property(justOpenedProperty);
                // A property that was not set gives an invalid QVariant whose toInt is 0, which
                // would pass the comparison; isValid has to be tested too, or the menu's name
                // would be repeated with each item lit.
                if (lit.isValid() && lit.toInt() <= 1) {
                    const QString own = menu->menuAction()->property(accessibleNameProperty).toString();
                    return Texts::tr("menu %1").arg(own.isEmpty() ? menu->title().remove(QLatin1Char('&'))
                                                                  : own);
                }
            }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!owner_ || !action_) return {};
        // The owner is either a menu or a menu bar, so at most one of the two casts succeeds. The
        // geometry is relative to that owner and is mapped to the screen below.
        QRect r;
        if (auto* menu = qobject_cast<QMenu*>(owner_)) r = menu->actionGeometry(action_);
        if (auto* bar = qobject_cast<QMenuBar*>(owner_)) r = bar->actionGeometry(action_);
        return QRect(owner_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        if (!action_) return QAccessible::MenuItem;
        if (action_->isSeparator()) return QAccessible::Separator;
        // As a menu of its own, which a screen reader says opens a submenu.
        if (action_->menu()) return QAccessible::PopupMenu;
        // Reached after separators and items with a menu have been dealt with, whose roles take
        // precedence over being checkable. Only an exclusive group makes a radio button: in
        // another group several items may be on at once, which is what a check box expresses.
        if (action_->isCheckable())
            return action_->actionGroup() && action_->actionGroup()->isExclusive() ? QAccessible::RadioButton
                                                                                   : QAccessible::CheckBox;
        return QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!owner_ || !action_) return s;
        s.focusable = true;
        s.disabled = !action_->isEnabled();
        s.invisible = !action_->isVisible() || !owner_->isVisible();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = action_->menu() != nullptr;
        QAction* active = nullptr;
        if (auto* menu = qobject_cast<QMenu*>(owner_)) active = menu->activeAction();
        if (auto* bar = qobject_cast<QMenuBar*>(owner_)) active = bar->activeAction();
        // action_ is not null here, so when no item is lit active stays null and the comparison is
        // false.
        s.focused = s.selected = active == action_;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        // A disabled item offers no action, and doAction repeats the test because the item may
        // have been disabled since the client read the names.
        if (!action_ || !action_->isEnabled()) return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!action_ || !action_->isEnabled()) return;
        // An item that opens a menu is made the active one of its owner rather than triggered.
        // Menu and bar each have their own setActiveAction without a common base for it, hence the
        // two casts. A name that fits neither branch is ignored.
        if (name == showMenuAction() && action_->menu()) {
            if (auto* bar = qobject_cast<QMenuBar*>(owner_)) bar->setActiveAction(action_);
            if (auto* menu = qobject_cast<QMenu*>(owner_)) menu->setActiveAction(action_);
        } else if (name == pressAction()) {
            action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override {
        return action_ && !action_->shortcut().isEmpty()
                   ? QStringList{action_->shortcut().toString(QKeySequence::NativeText)}
                   : QStringList();
    }

  private:
    // Both are watched because a client can keep this interface after the menu or the action is
    // gone; the methods then answer with empty values.
    QPointer<QWidget> owner_;
    QPointer<QAction> action_;
};

// The menu bar or one of its menus: their items as above, each made once. A menu is named by its
// caption, so that a screen reader says which menu opened.
class MenuAccessible : public QAccessibleWidget {
  public:
    MenuAccessible(QWidget* owner, QAccessible::Role role) : QAccessibleWidget(owner, role) {}
    ~MenuAccessible() override {
        // No test for 0 as in the board: child gives an entry its id as soon as it creates it.
        for (QAccessible::Id id : std::as_const(items_))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // Three sources in order: the accessible name known to the base class, the name set on the
        // menu's own action, then the title without its access key mark. The menu's action carries
        // the property because setAccessibleCaption works on actions.
        if (t == QAccessible::Name && text.isEmpty())
            if (auto* menu = qobject_cast<QMenu*>(widget())) {
                const QString own = menu->menuAction()->property(accessibleNameProperty).toString();
                text = own.isEmpty() ? menu->title().remove(QLatin1Char('&')) : own;
            }
        return text;
    }
    // Separators and hidden items count too, so that the indexes match the widget's list of
    // actions; such items are told apart by their role and state.
    int childCount() const override { return static_cast<int>(widget()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = widget()->actions();
        if (index < 0 || index >= actions.size()) return nullptr;
        QAction* action = actions.at(index);
        // Looking up an action not seen before inserts an id of 0, which the next line takes as
        // the sign to create its item. The key is the action and not the index, so an item keeps
        // its object when others are inserted before it.
        QAccessible::Id& id = items_[action];
        if (id == 0) id = QAccessible::registerAccessibleInterface(new MenuItemAccessible(widget(), action));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An item's object is its action, so it can be found directly in the list. An interface
        // backed by something else casts to null, which the list does not contain, and gives -1.
        return child ? static_cast<int>(widget()->actions().indexOf(qobject_cast<QAction*>(child->object())))
                     : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y)) return item;
        return nullptr;
    }

  private:
    mutable QHash<QAction*, QAccessible::Id> items_;
};

// Qt calls this with the class name of the object, then with those of its base classes, so a class
// derived from QMenu is served here as well. The object returned becomes the property of Qt's
// cache. Null leaves the object to other factories and to Qt's own.
QAccessibleInterface* factory(const QString& key, QObject* object) {
    if (key == QLatin1String("aligno::BoardView"))
        if (auto* board = qobject_cast<BoardView*>(object)) return new BoardAccessible(board);
    if (key == QLatin1String("QMenu"))
        if (auto* menu = qobject_cast<QMenu*>(object))
            return new MenuAccessible(menu, QAccessible::PopupMenu);
    if (key == QLatin1String("QMenuBar"))
        if (auto* bar = qobject_cast<QMenuBar*>(object)) return new MenuAccessible(bar, QAccessible::MenuBar);
    return nullptr;
}

} // namespace

// Stored as a dynamic property on the action, where the item, the description of a menu's first
// lit item and the menu itself read it. An empty name brings the ordinary caption back.
void setAccessibleCaption(QAction* action, const QString& name) {
    action->setProperty(accessibleNameProperty, name);
}

void installAccessibleFactory() {
    static bool installed = false;
    // exchange returns the previous value: false the first time, which lets the installation
    // through, and true from then on.
    if (std::exchange(installed, true)) return;
    QAccessible::installFactory(factory);
}

// Used both for a cell's accessible name and for what moveCursor announces, so the two cannot
// differ. A green token at the bottom of column 4 reads "colonne 4, ligne 6 : vert".
QString Accessibility::cellName(const Grille& grille, int c, int r) {
    return Texts::tr("colonne %1, ligne %2 : %3").arg(c).arg(r).arg(contentOf(grille.cell(c, r)));
}

QString Accessibility::panelSentence(int column) const {
    // An offered token takes precedence over the panel's caption. With red offered above column 4
    // and two tokens in it, the sentence is "Jeton rouge au-dessus de la colonne 4, tombera ligne
    // 4".
    for (Colour c : {Colour::green, Colour::red})
        if (game_.offered(c)) {
            const QString above =
                Texts::tr("Jeton %1 au-dessus de la colonne %2").arg(colourName(c)).arg(column);
            // Row 0 is landingRow's sign for a full column and must not be read out as a row.
            const int row = landingRow(game_.grille(), column);
            return above + Texts::tr(", ") +
                   (row == 0 ? Texts::tr("colonne pleine") : Texts::tr("tombera ligne %1").arg(row));
        }
    // The computer's search shows the waiting caption until it plays.
    if (game_.computerPlaysRed() && game_.caption().says == Caption::Says::pleaseWait)
        return Texts::tr("L'ordinateur réfléchit");
    // simplified turns line breaks and runs of spaces into single spaces, so a caption laid out on
    // several lines is read as one sentence.
    const QString caption = ui_.Paneljeton->caption().simplified();
    if (game_.marker() == Colour::noColour || caption.isEmpty()) return caption;
    return Texts::tr("Jeton %1 : %2").arg(colourName(game_.marker()), caption);
}

Accessibility::Accessibility(const Game& game, const Controls& controls, const Opponent& opponent,
                             std::function<int()> pointedColumn, QObject* parent)
    : QObject(parent), game_(game), ui_(controls), opponent_(opponent),
      pointedColumn_(std::move(pointedColumn)) {
    // pointedColumn is called during construction by nameControls and panelWithAnalysis, so it
    // must be callable by now. The game, the controls and the opponent are used again later by the
    // handlers that follow sets up.
    ui_.grilleVue->setAccessibleName(Texts::tr("Grille"));
    ui_.btncoupprec->setAccessibleName(Texts::tr("Coup précédent"));
    ui_.btncoupsuiv->setAccessibleName(Texts::tr("Coup suivant"));
    ui_.Label1->setAccessibleName(Texts::tr("Jetons et score"));
    nameControls();
    // Records the panel as it is at the start, so that sayPanel does not announce an unchanged
    // panel. It comes before follow, from which point signals can call sayPanel.
    panel_ = panelWithAnalysis();
    follow();
}

void Accessibility::follow() {
    connect(&game_, &Game::stepped, this, [this](const Step& step) {
        // Outside a game the step itself is not described, but an outcome that comes with it still
        // is.
        if (game_.state().etat != Phase::noGame) sayStep();
        if (step.outcome) sayOutcome(*step.outcome);
    });
    connect(&game_, &Game::gameStarted, this, [this] { say(Texts::tr("Nouvelle partie")); });
    connect(&game_, &Game::controlsChanged, this, [this] {
        // While a token falls, the controls already follow the move; they are said with it once it
        // rests, in one announcement.
        if (ui_.grilleVue->falling()) return;
        nameControls();
        sayPanel();
    });
    connect(&game_, &Game::cellChanged, this, [this](int c, int r) { sendCellChanged(c, r); });
    // Scores arrive from the opponent independently of a move and may change the end of the
    // panel's sentence; sayPanel stays silent if they do not.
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
    // The event is only observed: returning true would stop the token's widget from receiving its
    // own move.
    return false;
}

void Accessibility::moveShown(const Move& move) {
    // A game set up from the clipboard is summed up once, not told move by move.
    if (move.setUp) {
        // The moves are counted and the outcome of a later one replaces an earlier one; flush then
        // says the count and the outcome as one text, provided the moves arrive within the same
        // event.
        ++pasted_;
        if (move.outcome) pendingOutcome_ = outcomeSentence(*move.outcome);
        queueFlush();
        return;
    }
    say(Texts::tr("%1 joue colonne %2, ligne %3")
            .arg(capitalised(who(move.colour)))
            .arg(move.column)
            .arg(move.row));
    if (move.outcome) sayOutcome(*move.outcome);
    // The controls kept still while the token fell.
    nameControls();
    sayPanel();
}

// Said after the move or the step that shows it.
void Accessibility::sayOutcome(Outcome outcome) {
    // The sentence is composed now, though said later, and it finds the winning tokens by their
    // marks on the grid, so the grid must already carry them. It is kept apart from the other
    // texts so that flush can place it after them.
    pendingOutcome_ = outcomeSentence(outcome);
    queueFlush();
}

// A step through the history: the position shown and the move that led to it.
void Accessibility::sayStep() {
    const GameState& s = game_.state();
    // Position 0 is the board before the first move and has no move to describe. The upper bound
    // protects the indexing below.
    if (s.poscoup < 1 || s.poscoup > s.listejeu.size()) return;
    // The move is found by comparing two successive boards: for position 3, entries 1 and 2 of the
    // list; for position 1, an empty board and entry 0.
    const auto t =
        newToken(s.poscoup >= 2 ? s.listejeu[s.poscoup - 2u] : emptySnapshot(), s.listejeu[s.poscoup - 1u]);
    QString text = Texts::tr("Coup %1 sur %2").arg(s.poscoup).arg(nbcoups(s));
    // When no new token is found, the position is still said, without a move. Players are named by
    // colour here, not by their names as in moveShown.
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
    // panel_ is the last panel text queued, not necessarily spoken: flush may drop it while a
    // token falls or when an outcome is said. The same text is then not queued again until the
    // panel has changed in between.
    if (panel == panel_) return;
    panel_ = panel;
    // Only the latest: arrows pressed in a row say the column the token reached.
    pendingPanel_ = panel;
    queueFlush();
}

void Accessibility::nameControls() {
    // QT_TRANSLATE_NOOP only marks the words for the translation tools; the actual translation
    // happens in the loop below, at each call. The label's own text is read there too, so this
    // must run after the labels have been updated.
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
    // Each name set only when it changes: every setting is a change told to the bus.
    const auto name = [](QWidget* widget, const QString& text) {
        if (widget->accessibleName() != text) widget->setAccessibleName(text);
    };
    for (const auto& row : rows)
        name(row.label, Texts::tr("%1 : %2").arg(Texts::tr(row.name), row.label->text()));
    // The panel's name leaves out the analysis of the column, which panelWithAnalysis adds for the
    // announcements alone.
    name(ui_.Paneljeton, panelSentence(pointedColumn()));
}

int Accessibility::pointedColumn() const {
    return pointedColumn_();
}

QString Accessibility::panelWithAnalysis() const {
    QString text = panelSentence(pointedColumn());
    // The analysis view counts columns from 0, the pointed column from 1.
    const QString mark = ui_.analyse->sentence(pointedColumn() - 1);
    // The evaluation is added only while a token is offered, since it tells what a drop in that
    // column would be worth.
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
    // The first call in an event starts the timer and the following ones find the flag set. If
    // tell flushes before the timer fires, the timer later finds nothing pending and flush returns
    // without a word.
    if (std::exchange(flushQueued_, true)) return;
    // Said once the event at hand is over: a move and the outcome it brings are one announcement.
    QTimer::singleShot(0, this, [this] { flush(); });
}

void Accessibility::flush() {
    // Cleared first, so that a text queued by a listener during the flush starts a timer of its
    // own.
    flushQueued_ = false;
    // Goes before the early return below: a cell may have changed without there being a sentence
    // to say.
    tellChangedCells();
    // The order of the parts is that of the sentence: moves and steps, the pasted game, the
    // outcome, then the panel. A move and what follows read "Alice joue colonne 4, ligne 6. Jeton
    // rouge au-dessus de la colonne 4, tombera ligne 5".
    QStringList parts = std::exchange(pending_, QStringList());
    if (pasted_ > 0) parts << Texts::tr("Partie collée : %1 coups").arg(std::exchange(pasted_, 0));
    // A digit moves the token to its column and drops it there: the move is said once its token
    // rests, with the panel as it is then.
    if (ui_.grilleVue->falling()) pendingPanel_.clear();
    // The panel's caption at the end says the outcome again: it is left out.
    if (!pendingOutcome_.isEmpty()) {
        parts << std::exchange(pendingOutcome_, QString());
        pendingPanel_.clear();
    }
    if (!pendingPanel_.isEmpty()) parts << std::exchange(pendingPanel_, QString());
    const QString text = parts.join(Texts::tr(". "));
    if (text.isEmpty()) return;
    // The text is recorded and signalled whether or not an assistive tool is listening; only the
    // work on the accessible objects depends on that.
    said_ = text;
    emit announced(text);
    if (!QAccessible::isActive()) return;
    if (auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(ui_.grilleVue)))
        board->announce(text);
}

// The computer comes before a name, so a pseudo kept for red is not used while the computer plays
// it. A pseudo made only of spaces counts as none and falls back to the colour.
QString Accessibility::who(Colour c) const {
    if (c == Colour::red && game_.computerPlaysRed()) return Texts::tr("l'ordinateur");
    const QString pseudo = game_.pseudo(c).trimmed();
    if (!pseudo.isEmpty()) return pseudo;
    return c == Colour::green ? Texts::tr("vert") : Texts::tr("rouge");
}

QString Accessibility::scoreSentence() const {
    return Texts::tr("Score : verts %1, rouges %2")
        .arg(game_.score(Colour::green))
        .arg(game_.score(Colour::red));
}

// The end: who won and where the four lie, or a draw; then the score.
QString Accessibility::outcomeSentence(Outcome outcome) const {
    if (outcome == Outcome::draw) return Texts::tr("Égalité : la grille est pleine. ") + scoreSentence();
    const Colour winner = outcome == Outcome::greenWon ? Colour::green : Colour::red;
    const std::string mark = winner == Colour::green ? "G" : "H";
    QList<QPoint> four;
    // Going row by row from the top and left to right puts the highest cell first and the lowest
    // last, which the tests and the wording below depend on: b.y() is never less than a.y().
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Columns; ++c)
            if (game_.grille().cell(c, r) == mark) four << QPoint(c, r);
    QString where;
    if (!four.isEmpty()) {
        const QPoint a = four.first(), b = four.last();
        // Both lines are measured by all their marked cells, so five in a row from column 2 read
        // as "colonnes 2 à 6" and not as four.
        const bool oneColumn =
            std::all_of(four.begin(), four.end(), [&](QPoint p) { return p.x() == a.x(); });
        const bool oneRow = std::all_of(four.begin(), four.end(), [&](QPoint p) { return p.y() == a.y(); });
        // Holds for both slopes through abs. Cells (4,3), (3,4), (2,5), (1,6) give 3 columns, 3
        // rows and 4 - 1 = 3. Two lines completed by one token fail it: a row and a column that
        // cross mark 7 cells, and 7 - 1 = 6 exceeds the 5 rows that can separate two cells.
        const bool oneDiagonal =
            four.size() >= 4 && std::abs(b.x() - a.x()) == b.y() - a.y() && b.y() - a.y() == four.size() - 1;
        if (oneColumn)
            where = Texts::tr("colonne %1, lignes %2 à %3").arg(a.x()).arg(a.y()).arg(b.y());
        else if (oneRow)
            where = Texts::tr("ligne %1, colonnes %2 à %3").arg(a.y()).arg(a.x()).arg(b.x());
        else if (oneDiagonal)
            where = Texts::tr("diagonale de la colonne %1, ligne %2 à la colonne %3, ligne %4")
                        .arg(a.x())
                        .arg(a.y())
                        .arg(b.x())
                        .arg(b.y());
        else {
            // More than one line was completed, or the marks form no single line, so the cells are
            // listed one by one.
            QStringList cells;
            for (QPoint p : four)
                cells << Texts::tr("colonne %1, ligne %2").arg(p.x()).arg(p.y());
            where = cells.join(Texts::tr(" ; "));
        }
    }
    QString text = Texts::tr("%1 gagne").arg(capitalised(who(winner)));
    if (!where.isEmpty()) text += Texts::tr(" : ") + where;
    return text + Texts::tr(". ") + scoreSentence();
}

QString Accessibility::columnSentence(int column) const {
    QStringList tokens;
    // Reads from the bottom up, as the tokens were dropped, and stops at the first blank. With
    // green in row 6 and red in row 5 of column 4: "colonne 4 : vert, rouge, libre à la ligne 4".
    for (int r = Rows; r >= 1; --r) {
        const std::string& code = game_.grille().cell(column, r);
        if (code == " ") break;
        tokens << (code == "V" || code == "G" ? Texts::tr("vert") : Texts::tr("rouge"));
    }
    const int free = landingRow(game_.grille(), column);
    tokens << (free == 0 ? Texts::tr("pleine") : Texts::tr("libre à la ligne %1").arg(free));
    return Texts::tr("colonne %1 : %2").arg(column).arg(tokens.join(Texts::tr(", ")));
}

QString Accessibility::boardSentence() const {
    QStringList rows;
    // Declared outside the loop because its final value is used below: it is the lowest row
    // without tokens, or 0 when every row has some.
    int r = Rows;
    for (; r >= 1; --r) {
        QStringList tokens;
        for (int c = 1; c <= Columns; ++c) {
            const std::string& code = game_.grille().cell(c, r);
            if (code != " ")
                tokens << Texts::tr("colonne %1 %2")
                              .arg(c)
                              .arg(code == "V" || code == "G" ? Texts::tr("vert") : Texts::tr("rouge"));
        }
        // Tokens rest on one another, so nothing can lie above an empty row and the rows left need
        // not be looked at.
        if (tokens.isEmpty()) break;
        rows << Texts::tr("ligne %1 : %2").arg(r).arg(tokens.join(Texts::tr(", ")));
    }
    // The loop stopped at the bottom row. With tokens in rows 6 and 5 only, it stops at 4 and the
    // text ends with "lignes 1 à 4 vides"; when r is 0 nothing is added.
    if (r == Rows) return Texts::tr("Grille vide");
    if (r >= 2) rows << Texts::tr("lignes 1 à %1 vides").arg(r);
    if (r == 1) rows << Texts::tr("ligne 1 vide");
    return rows.join(Texts::tr(". "));
}

QString Accessibility::opponentSentence() const {
    // A network game is tested first, so the chosen level of the computer is not read out for it.
    if (game_.isNetwork()) return Texts::tr("adversaire : en réseau");
    switch (game_.adversaire()) {
    case Adversaire::deuxJoueurs:
        return Texts::tr("adversaire : deux joueurs");
    case Adversaire::debutant:
        return Texts::tr("adversaire : l'ordinateur, niveau débutant");
    case Adversaire::moyen:
        return Texts::tr("adversaire : l'ordinateur, niveau moyen");
    case Adversaire::fort:
        return Texts::tr("adversaire : l'ordinateur, niveau fort");
    case Adversaire::parfait:
        return Texts::tr("adversaire : l'ordinateur, niveau parfait");
    }
    return {};
}

QString Accessibility::statusSentence() const {
    const GameState& s = game_.state();
    QStringList parts;
    // "les verts", or "Alice, les verts" where the player has a name.
    const auto named = [this](Colour c) {
        const QString colour = c == Colour::green ? Texts::tr("les verts") : Texts::tr("les rouges");
        const QString name = who(c);
        // who falls back to the bare colour when there is no name, and that is how an unnamed
        // player is recognised; otherwise the sentence would say the colour twice.
        return name == colourName(c) ? colour : Texts::tr("%1, %2").arg(name, colour);
    };
    if (s.etat == Phase::noGame) {
        parts << (game_.isNetwork() ? Texts::tr("Pas de partie en cours : en attente d'un adversaire")
                  : s.joueur == Colour::red
                      ? Texts::tr("Pas de partie en cours : les rouges commencent, choisissez COMMENCER")
                      : Texts::tr("Pas de partie en cours : les verts commencent, choisissez COMMENCER"));
    } else if (s.etat == Phase::gameOver) {
        parts << Texts::tr("Partie finie en %1 coups").arg(nbcoups(s));
        // The draw must be excluded before winnerShown is asked, because that function answers
        // green when it finds no red mark.
        if (s.gagnant == LineString::none)
            parts << Texts::tr("égalité");
        else
            parts << Texts::tr("gagnée par %1").arg(named(winnerShown(game_.grille())));
    } else {
        parts << Texts::tr("Au tour de : %1").arg(named(s.joueur));
        if (game_.isNetwork() && s.joueur == s.macouleur) parts << Texts::tr("c'est à vous");
        // The number of the move about to be played, not of the last one. At position 5 of 9 the
        // text gives "coup 6", followed by "position 5 sur 9 de l'historique".
        parts << Texts::tr("coup %1").arg(s.poscoup + 1);
        if (s.poscoup < nbcoups(s))
            parts << Texts::tr("position %1 sur %2 de l'historique").arg(s.poscoup).arg(nbcoups(s));
    }
    parts << Texts::tr("verts : %1 jetons, score %2")
                 .arg(game_.nbJetons(Colour::green))
                 .arg(game_.score(Colour::green));
    parts << Texts::tr("rouges : %1 jetons, score %2")
                 .arg(game_.nbJetons(Colour::red))
                 .arg(game_.score(Colour::red));
    parts << opponentSentence();
    // The bounds are checked before indexing: position 0 has no last move, and subtracting 1 from
    // it would leave the list.
    if (s.etat != Phase::noGame && s.poscoup >= 1 && s.poscoup <= s.listejeu.size()) {
        const auto t = newToken(s.poscoup >= 2 ? s.listejeu[s.poscoup - 2u] : emptySnapshot(),
                                s.listejeu[s.poscoup - 1u]);
        if (t)
            parts << Texts::tr("dernier coup : %1, colonne %2, ligne %3")
                         .arg(who(t->code == 'V' ? Colour::green : Colour::red))
                         .arg(t->column)
                         .arg(t->row);
    }
    return parts.join(Texts::tr(", ")) + Texts::tr(".");
}

// Why the player at this window cannot drop now.
QString Accessibility::notYourTurn() const {
    const GameState& s = game_.state();
    // The order of the tests matters: the phase comes first, as the player to move means nothing
    // to someone who has no game or a finished one, then the computer, then the network.
    if (s.etat == Phase::noGame)
        return game_.isNetwork() ? Texts::tr("Pas de partie en cours : en attente d'un adversaire")
                                 : Texts::tr("Pas de partie en cours : choisissez COMMENCER");
    if (s.etat == Phase::gameOver) return Texts::tr("La partie est finie : choisissez NOUVELLE PARTIE");
    if (game_.computerPlaysRed() && s.joueur == Colour::red) {
        // The board shows an earlier position, where waiting would not help: the user has to go
        // forward to the last move.
        if (s.poscoup < nbcoups(s))
            return Texts::tr("C'est au tour de l'ordinateur : avancez dans l'historique avec Alt+Droite");
        return Texts::tr("C'est au tour de l'ordinateur");
    }
    if (game_.isNetwork() && s.joueur != s.macouleur) {
        // On an earlier position the colour to move says nothing about whose turn it is in the
        // game itself, so the advice to go forward takes the place of the partner's name.
        if (s.poscoup < nbcoups(s)) return Texts::tr("Avancez jusqu'au dernier coup avec Alt+Droite");
        const QString partner = game_.pseudo(other(s.macouleur)).trimmed();
        return partner.isEmpty() ? Texts::tr("C'est au tour de l'adversaire")
                                 : Texts::tr("Au tour de %1").arg(partner);
    }
    // Here the position shown gives the turn to the local player, yet a drop is refused because
    // newer moves exist.
    if (game_.isNetwork() && s.poscoup < nbcoups(s))
        return Texts::tr("Avancez jusqu'au dernier coup avec Alt+Droite");
    return Texts::tr("Ce n'est pas votre tour");
}

// Said at once, after whatever the event before still had to say.
void Accessibility::tell(const QString& text) {
    // The first flush sends what was still pending as an announcement of its own; the second sends
    // this text without waiting for the timer. Without the first, the answer would be merged with
    // the older sentences.
    flush();
    pending_ << text;
    flush();
}

void Accessibility::refuseDrop(int column, bool falling) {
    // Tested first, because while a token falls neither the offered token nor the turn explains
    // the refusal.
    if (falling) {
        tell(Texts::tr("Le jeton tombe"));
        return;
    }
    // With a token on offer it is the player's turn, so a full column is the one reason given
    // here; if the column has room, nothing is said.
    if (game_.offered(Colour::green) || game_.offered(Colour::red)) {
        if (landingRow(game_.grille(), column) == 0) tell(Texts::tr("Colonne %1 pleine").arg(column));
        return;
    }
    tell(notYourTurn());
}

void Accessibility::refuseStep(bool forward, bool falling) {
    const GameState& s = game_.state();
    if (falling) {
        tell(Texts::tr("Le jeton tombe"));
        return;
    }
    if (s.etat == Phase::noGame || nbcoups(s) == 0) {
        tell(Texts::tr("Aucun coup dans l'historique"));
        return;
    }
    // Going forward fails at the last move, whose number is given; going back fails at the start.
    tell(forward ? Texts::tr("Pas de coup suivant : c'est le dernier, coup %1").arg(s.poscoup)
                 : Texts::tr("Pas de coup précédent"));
}

void Accessibility::refuseEdge(int column) {
    // The column is the one where the token stands against the edge: 1 or less means the left
    // edge, and another number is taken as the right one.
    tell(column <= 1 ? Texts::tr("Bord gauche de la grille, colonne 1")
                     : Texts::tr("Bord droit de la grille, colonne %1").arg(column));
}

void Accessibility::readColumn(int column) {
    tell(columnSentence(column));
}

void Accessibility::readBoard() {
    tell(boardSentence());
}

void Accessibility::sayStatus() {
    tell(statusSentence());
}

void Accessibility::moveCursor(int dc, int dr) {
    // Column 0 means the cursor has not been placed. The first key only places it, whatever its
    // direction: on the cell where a token dropped in the pointed column would rest, or on row 1
    // if that column is full, since 0 is no row.
    if (cursorC_ == 0) {
        cursorC_ = pointedColumn();
        cursorR_ = std::max(1, landingRow(game_.grille(), cursorC_));
        dc = dr = 0;
    }
    const int c = cursorC_ + dc, r = cursorR_ + dr;
    if (c < 1 || c > Columns || r < 1 || r > Rows) {
        const QString edge = c < 1         ? Texts::tr("Bord gauche de la grille")
                             : c > Columns ? Texts::tr("Bord droit de la grille")
                             : r < 1       ? Texts::tr("Haut de la grille")
                                           : Texts::tr("Bas de la grille");
        // The cursor stays where it was, and its cell is read again after the name of the edge.
        tell(edge + Texts::tr(". ") + cellName(game_.grille(), cursorC_, cursorR_));
        return;
    }
    cursorC_ = c;
    cursorR_ = r;
    // Pending texts go out first, so that they do not later take the focus back from the cell. The
    // name is not passed to tell: the cell receives the focus itself, and an announcement line
    // saying the same would be heard twice.
    flush();
    const QString name = cellName(game_.grille(), c, r);
    said_ = name;
    emit announced(name);
    if (!QAccessible::isActive()) return;
    if (auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(ui_.grilleVue)))
        board->focusCell(c, r);
}

void Accessibility::sendCellChanged(int c, int r) {
    // Cells outside the playable area are left out, which also keeps the index into toldCells_
    // within 0 to 41. While accessibility is inactive nothing is recorded in it.
    if (!QAccessible::isActive() || c < 1 || c > Columns || r < 1 || r > Rows) return;
    // A cell written again with the code it had (a new game on an empty board) is not renamed.
    const std::string& code = game_.grille().cell(c, r);
    std::string& told = toldCells_[static_cast<std::size_t>((r - 1) * Columns + c - 1)];
    if (told == code) return;
    told = code;
    // Told once the event at hand is over: a token landed and marked of the winning four is one
    // change of its cell.
    const QPoint cell(c, r);
    // A cell changed twice in one event is listed once; its name is read when the event is told,
    // so the client gets the latest content.
    if (!changedCells_.contains(cell)) changedCells_ << cell;
    queueFlush();
}

void Accessibility::tellChangedCells() {
    // The list is emptied before the activity test, so changes gathered before accessibility was
    // switched off are dropped and not told when it returns.
    const QList<QPoint> cells = std::exchange(changedCells_, {});
    if (!QAccessible::isActive()) return;
    for (QPoint p : cells) {
        const int c = p.x(), r = p.y();
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(ui_.grilleVue);
        // Asking for the child creates the cell's object if no client has visited it, and the
        // event is then built from that object, as a cell has no QObject of its own.
        QAccessibleInterface* cell = board ? board->child((r - 1) * Columns + c - 1) : nullptr;
        if (!cell) continue;
        QAccessibleEvent event(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace aligno
