#include "dialogs/qt_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/placement.h"
#include "platform/pseudo.h"
#include "platform/texts.h"

namespace aligno {

namespace {

// The boxes show their texts as written: markup stays visible and each CR LF breaks the line.
QString plain(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// The text broken into lines no wider than `width`, between words where it can, inside a word
// (a long path) where one alone is wider.
QString wrapped(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (metrics.horizontalAdvance(longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty()) lines << line;
            line.clear();
            for (const QChar c : word) {
                if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
                    lines << line;
                    line.clear();
                }
                line += c;
            }
        }
        lines << line;
    }
    return lines.join(u'\n');
}

// Makes a shown box no wider than `allowed` by breaking its text into shorter lines.
void narrow(QWidget* box, int allowed) {
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) label = box->findChild<QLabel*>();
    if (!label) return;
    // Twice at most: the first breaks may leave a button row or an icon wider than thought.
    for (int tries = 0; tries < 2 && box->width() > allowed; ++tries) {
        const int width =
            std::max(label->fontMetrics().averageCharWidth() * 8, label->width() - (box->width() - allowed));
        const QString lines = wrapped(label->text(), label->fontMetrics(), width);
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            message->setText(lines); // sizes the box again
        } else if (auto* input = qobject_cast<QInputDialog*>(box)) {
            input->setLabelText(lines);
            box->adjustSize();
        } else {
            return;
        }
    }
}

// A box shown over the middle of the window it belongs to, inside that window and the screen, its
// text broken into lines where the box would be wider than either.
void fitWithin(QWidget* box) {
    const QWidget* window = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    const QRect owner = window && window->isVisible() ? window->frameGeometry() : QRect();
    const QRect area = box->screen() ? box->screen()->availableGeometry() : QRect();
    // Its frame, once a window manager has given it one; until then the window's own.
    const auto marginsOf = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    QMargins frame = marginsOf(box);
    if (frame.isNull() && window) frame = marginsOf(window);
    int allowed = std::numeric_limits<int>::max();
    if (owner.isValid()) allowed = owner.width();
    if (area.isValid()) allowed = std::min(allowed, area.width());
    allowed -= frame.left() + frame.right();
    if (box->width() > allowed) narrow(box, allowed);
    const QSize outer = box->size().grownBy(frame);
    QPoint at = owner.isValid() ? owner.center() - QPoint(outer.width() / 2, outer.height() / 2)
                                : box->frameGeometry().topLeft();
    if (owner.isValid()) at = placeInside(owner, outer, at);
    if (area.isValid()) at = placeInside(area, outer, at);
    box->move(at);
}

// A standard box that fits itself within its window and the screen once its size is known.
template <typename Box> class Placed final : public Box {
  public:
    using Box::Box;

  protected:
    void showEvent(QShowEvent* event) override {
        Box::showEvent(event);
        fitWithin(this);
    }
};

} // namespace

namespace {

// Lets no more than `longest` characters, as a person counts them, into a field: what is typed
// past them is refused and a paste is cut.
class Longest final : public QValidator {
  public:
    Longest(int longest, QObject* parent) : QValidator(parent), longest_(longest) {}
    State validate(QString& input, int& position) const override {
        const QString cut = firstShownCharacters(input, longest_);
        if (cut.size() != input.size()) {
            input = cut;
            position = std::min(position, static_cast<int>(cut.size()));
        }
        return Acceptable;
    }

  private:
    int longest_;
};

// Both input boxes: `start` in the field, selected; what the field holds on OK, none otherwise.
std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                               const QString& start, int longest) {
    Placed<QInputDialog> box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(plain(prompt));
    if (auto* label = box.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    box.setTextValue(start);
    box.setOkButtonText(Texts::tr("OK"));
    box.setCancelButtonText(Texts::tr("Annuler"));
    box.setInputMode(QInputDialog::TextInput);
    if (auto* edit = box.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
        edit->setValidator(new Longest(longest, edit));
        edit->selectAll();
    }
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

} // namespace

QString QtDialogs::inputBox(const QString& caption, const QString& prompt, const QString& defaut,
                            int longest) {
    return askText(parent_, caption, prompt, defaut, longest).value_or(defaut);
}

QString QtDialogs::inputBoxOffering(const QString& caption, const QString& prompt, const QString& offered,
                                    int longest) {
    return askText(parent_, caption, prompt, offered, longest).value_or(QString());
}

void QtDialogs::showMessage(const QString& text) {
    Placed<QMessageBox> box(parent_);
    box.setWindowTitle(QStringLiteral("Aligno"));
    box.setTextFormat(Qt::PlainText);
    box.setText(plain(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::confirmation(const QString& text, Preferred preferred) {
    Placed<QMessageBox> box(parent_);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(Texts::tr("Confirmation"));
    box.setTextFormat(Qt::PlainText);
    box.setText(plain(text));
    QPushButton* oui = box.addButton(Texts::tr("&Oui"), QMessageBox::YesRole);
    QPushButton* non = box.addButton(Texts::tr("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(preferred == Preferred::non ? non : oui);
    box.setEscapeButton(non);
    box.exec();
    return box.clickedButton() == oui;
}

QString QtDialogs::folderDialog(const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(parent_, caption, start, QFileDialog::ShowDirsOnly);
}

} // namespace aligno
