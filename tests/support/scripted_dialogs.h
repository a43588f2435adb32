#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/dialogs.h"

namespace aligno::test {

// Reports a problem of the test kit: a failure of the running test, or a line on standard error
// outside a test (in the benchmarks).
void reportProblem(const QString& what);

// Answers the program's boxes in order, as a person would, and records every box shown. A box
// the script did not expect is reported and answered as closed.
class ScriptedDialogs final : public Dialogs {
  public:
    enum class Kind { input, message, confirmation, folder };
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
        QString defaut;
        // For a confirmation, the answer Enter gives.
        Preferred preferred = Preferred::oui;
        // For an input box, the most characters its field takes.
        int longest = 0;
        // For an input box, the text it offered in its field.
        QString offered = {};
    };
    struct Answer {
        Kind kind;
        QString text;             // typed text for an input box
        bool accept = true;       // "OK" / "Oui"; false for "Annuler" / "Non"
        bool takeOffered = false; // OK on what the field offered, not on `text`
    };

    void typeText(const QString& text) { answers_.push_back({Kind::input, text, true}); }
    void cancelInput() { answers_.push_back({Kind::input, {}, false}); }
    void acknowledge() { answers_.push_back({Kind::message, {}, true}); }
    void answerYes() { answers_.push_back({Kind::confirmation, {}, true}); }
    void answerNo() { answers_.push_back({Kind::confirmation, {}, false}); }
    void chooseFolder(const QString& folder) { answers_.push_back({Kind::folder, folder, true}); }
    void cancelFolder() { answers_.push_back({Kind::folder, {}, false}); }

    // Runs while each box is "open", as the nested loop of a real modal box lets events in.
    std::function<void()> whileOpen;
    // From now on each box is answered as it comes, as a person would: `pseudo` typed, messages
    // acknowledged, questions answered Oui when `yes` (else Non), folder dialogs cancelled.
    void answerEveryBox(const QString& pseudo, bool yes);

    QString inputBox(const QString& caption, const QString& prompt, const QString& defaut,
                     int longest = 255) override;
    // Recorded with the text offered as `offered`; cancelling gives an empty text.
    QString inputBoxOffering(const QString& caption, const QString& prompt, const QString& offered,
                             int longest = 255) override;
    // OK on the text offered.
    void takeOffered() { answers_.push_back({Kind::input, {}, true, true}); }
    void showMessage(const QString& text) override;
    bool confirmation(const QString& text, Preferred preferred = Preferred::oui) override;
    // Recorded with the caption, and the folder it opens at as its default.
    QString folderDialog(const QString& caption, const QString& start) override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<QString> messages() const;
    bool pending() const { return !answers_.empty(); }
    std::size_t unused() const { return answers_.size(); }
    void clearAnswers() { answers_.clear(); }
    int unexpected() const { return unexpected_; }

  private:
    Answer next(Kind kind);
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    int unexpected_ = 0;
};

} // namespace aligno::test
