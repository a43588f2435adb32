#pragma once

#include "platform/dialogs.h"

namespace aligno {

// For when nobody is left to answer: every box gives its default at once and shows nothing.
class SilentDialogs final : public Dialogs {
  public:
    QString inputBox(const QString&, const QString&, const QString& defaut, int = 255) override {
        return defaut;
    }
    void showMessage(const QString&) override {}
    bool confirmation(const QString&, Preferred = Preferred::oui) override { return false; }
};

} // namespace aligno
