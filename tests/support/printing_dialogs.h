#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <utility>

#include "platform/dialogs.h"

namespace aligno::test {

// The boxes of a program run as a child of a test: each is printed on standard output, one line
// ("box input", "box message <text>", "box confirmation <text>"); every input box is answered with
// the pseudo given, every confirmation with "Non".
class PrintingDialogs final : public Dialogs {
  public:
    explicit PrintingDialogs(QString pseudo) : pseudo_(std::move(pseudo)) {}
    QString inputBox(const QString&, const QString&, const QString&, int = 255) override {
        show("input");
        return pseudo_;
    }
    void showMessage(const QString& text) override { show("message " + text.toUtf8()); }
    bool confirmation(const QString& text, Preferred = Preferred::oui) override {
        show("confirmation " + text.toUtf8());
        return false;
    }

  private:
    static void show(QByteArray what) {
        std::printf("box %s\n", what.replace("\r\n", " ").constData());
        std::fflush(stdout);
    }
    QString pseudo_;
};

} // namespace aligno::test
