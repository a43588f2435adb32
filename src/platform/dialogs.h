#pragma once

#include <QString>

class QWidget;

namespace aligno {

// Every modal box of the program goes through this seam, so that tests can answer them.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // "OK" gives the typed text; "Annuler", Escape or closing the box gives the default.
    virtual QString inputBox(const QString& caption, const QString& prompt, const QString& defaut) = 0;
    virtual void showMessage(const QString& text) = 0;
    // Title "Confirmation", question icon, "&Oui" and "&Non"; anything but "Oui" is false.
    virtual bool confirmation(const QString& text) = 0;
};

// The real boxes, parented to the main window.
class QtDialogs final : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaut) override;
    void showMessage(const QString& text) override;
    bool confirmation(const QString& text) override;

  private:
    QWidget* parent_;
};

} // namespace aligno
