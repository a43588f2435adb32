#include "dialogs/qt_dialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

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

QString QtDialogs::inputBox(const QString& caption, const QString& prompt, const QString& defaut) {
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
