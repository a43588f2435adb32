#include "dialogs/qt_dialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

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

} // namespace

QString QtDialogs::inputBox(const QString& caption, const QString& prompt, const QString& defaut,
                            int longest) {
    QInputDialog box(parent_);
    box.setWindowTitle(caption);
    box.setLabelText(plain(prompt));
    if (auto* label = box.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    box.setTextValue(defaut);
    box.setOkButtonText(Texts::tr("OK"));
    box.setCancelButtonText(Texts::tr("Annuler"));
    box.setInputMode(QInputDialog::TextInput);
    if (auto* edit = box.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
        edit->setValidator(new Longest(longest, edit));
        edit->selectAll();
    }
    if (box.exec() != QDialog::Accepted) return defaut;
    return box.textValue();
}

void QtDialogs::showMessage(const QString& text) {
    QMessageBox box(parent_);
    box.setWindowTitle(QStringLiteral("Aligno"));
    box.setTextFormat(Qt::PlainText);
    box.setText(plain(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::confirmation(const QString& text, Preferred preferred) {
    QMessageBox box(parent_);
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

} // namespace aligno
