/*
 * Modal Qt boxes behind the Dialogs interface: a call opens one over the parent window, waits for
 * the answer and hands it back as a plain value.
 */
#pragma once

#include "platform/dialogs.h"

class QWidget;

namespace aligno {

// The real boxes, parented to the main window.
class QtDialogs final : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaut,
                     int longest = 255) override;
    // Cancelling gives an empty string here, where inputBox gives `defaut` back.
    QString inputBoxOffering(const QString& caption, const QString& prompt, const QString& offered,
                             int longest = 255) override;
    void showMessage(const QString& text) override;
    bool confirmation(const QString& text, Preferred preferred = Preferred::oui) override;
    QString folderDialog(const QString& caption, const QString& start) override;

  private:
    QWidget* parent_;
};

} // namespace aligno
