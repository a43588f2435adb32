/*
 * Stands in for the person facing the program's boxes: each box method records what it shows in
 * shown_, then calls next, which runs whileOpen and takes the front of the answer queue. Recording
 * has to come first, because both the hook set by answerEveryBox and the report of an unexpected
 * box read shown_.back(). Answers are matched by kind in the order they were queued, and a refused
 * one becomes the box's own cancelled value.
 */
#include "support/scripted_dialogs.h"

#include "platform/pseudo.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace aligno::test {

void reportProblem(const QString& what) {
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        ADD_FAILURE() << what.toStdString();
    else
        std::fprintf(stderr, "%s\n", qPrintable(what));
}

ScriptedDialogs::Answer ScriptedDialogs::next(Kind kind) {
    // Runs before the queue is looked at, so an answer queued by the hook serves this very box.
    if (whileOpen) whileOpen();
    if (answers_.empty() || answers_.front().kind != kind) {
        ++unexpected_;
        reportProblem(QStringLiteral("a box was shown that the script did not expect: ") +
                      shown_.back().text);
        // Nothing is popped: if a message answer is in front when an input box comes, the input is
        // cancelled and the next message box still finds its answer.
        return {kind, {}, false};
    }
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedDialogs::answerEveryBox(const QString& pseudo, bool yes) {
    whileOpen = [this, pseudo, yes] {
        // Answers queued by hand go first; the hook adds one only when the queue is empty.
        if (pending()) return;
        switch (shown().back().kind) {
        case Kind::input:
            typeText(pseudo);
            break;
        case Kind::message:
            acknowledge();
            break;
        case Kind::confirmation:
            if (yes)
                answerYes();
            else
                answerNo();
            break;
        case Kind::folder:
            cancelFolder();
            break;
        }
    };
}

QString ScriptedDialogs::inputBox(const QString& caption, const QString& prompt, const QString& defaut,
                                  int longest) {
    shown_.push_back({Kind::input, caption, prompt, defaut, Preferred::oui, longest});
    const Answer a = next(Kind::input);
    // An input box the script did not expect also ends here, with its default.
    if (!a.accept) return defaut;
    // The field takes no more characters than it allows, as the real one.
    return firstShownCharacters(a.text, longest);
}

QString ScriptedDialogs::inputBoxOffering(const QString& caption, const QString& prompt,
                                          const QString& offered, int longest) {
    Shown shown{Kind::input, caption, prompt, {}, Preferred::oui, longest};
    shown.offered = offered;
    shown_.push_back(shown);
    const Answer a = next(Kind::input);
    if (!a.accept) return {};
    return firstShownCharacters(a.takeOffered ? offered : a.text, longest);
}

void ScriptedDialogs::showMessage(const QString& text) {
    shown_.push_back({Kind::message, {}, text, {}});
    next(Kind::message);
}

bool ScriptedDialogs::confirmation(const QString& text, Preferred preferred) {
    shown_.push_back({Kind::confirmation, QStringLiteral("Confirmation"), text, {}, preferred});
    return next(Kind::confirmation).accept;
}

QString ScriptedDialogs::folderDialog(const QString& caption, const QString& start) {
    shown_.push_back({Kind::folder, caption, {}, start});
    const Answer a = next(Kind::folder);
    return a.accept ? a.text : QString();
}

std::vector<QString> ScriptedDialogs::messages() const {
    std::vector<QString> out;
    for (const Shown& s : shown_)
        if (s.kind == Kind::message) out.push_back(s.text);
    return out;
}

} // namespace aligno::test
