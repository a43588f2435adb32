#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/dialogs.h"

namespace aligno::test {

// Answers the program's boxes in order, as a person would, and records every box shown.
class ScriptedDialogs final : public Dialogs {
  public:
    enum class Kind { input, message, confirmation };
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
        QString defaut;
    };
    struct Answer {
        Kind kind;
        QString text;       // typed text for an input box
        bool accept = true; // "OK" / "Oui"; false for "Annuler" / "Non"
    };

    void typeText(const QString& text) { answers_.push_back({Kind::input, text, true}); }
    void cancelInput() { answers_.push_back({Kind::input, {}, false}); }
    void acknowledge() { answers_.push_back({Kind::message, {}, true}); }
    void answerYes() { answers_.push_back({Kind::confirmation, {}, true}); }
    void answerNo() { answers_.push_back({Kind::confirmation, {}, false}); }

    // Runs while each box is "open", as the nested loop of a real modal box lets events in.
    std::function<void()> whileOpen;

    QString inputBox(const QString& caption, const QString& prompt, const QString& defaut) override;
    void showMessage(const QString& text) override;
    bool confirmation(const QString& text) override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<QString> messages() const;
    bool pending() const { return !answers_.empty(); }
    void clearAnswers() { answers_.clear(); }

  private:
    Answer next(Kind kind);
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
};

} // namespace aligno::test
