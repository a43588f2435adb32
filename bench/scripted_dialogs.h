#pragma once

#include <QString>
#include <deque>

#include "platform/dialogs.h"

namespace aligno::bench {

// Answers the program's boxes from a script, in order, as a person at the keyboard would. A box
// the script did not expect is answered as closed and written on standard error.
class ScriptedDialogs final : public Dialogs {
  public:
    explicit ScriptedDialogs(QString name) : name_(std::move(name)) {}

    void typeText(const QString& text) { answers_.push_back({Kind::input, text}); }
    void acknowledge() { answers_.push_back({Kind::message, {}}); }
    int unexpected() const { return unexpected_; }

    QString inputBox(const QString& caption, const QString& prompt, const QString& defaut) override;
    void showMessage(const QString& text) override;
    bool confirmation(const QString& text) override;

  private:
    enum class Kind { input, message, confirmation };
    struct Answer {
        Kind kind;
        QString text;
    };
    bool expect(Kind kind, const QString& shown);

    QString name_;
    std::deque<Answer> answers_;
    int unexpected_ = 0;
};

} // namespace aligno::bench
