#include "support/scripted_dialogs.h"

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
    if (whileOpen) whileOpen();
    if (answers_.empty() || answers_.front().kind != kind) {
        ++unexpected_;
        reportProblem(QStringLiteral("a box was shown that the script did not expect: ") +
                      shown_.back().text);
        return {kind, {}, false};
    }
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

QString ScriptedDialogs::inputBox(const QString& caption, const QString& prompt, const QString& defaut) {
    shown_.push_back({Kind::input, caption, prompt, defaut});
    const Answer a = next(Kind::input);
    if (!a.accept) return defaut;
    // The field takes at most 255 characters.
    return a.text.left(255);
}

void ScriptedDialogs::showMessage(const QString& text) {
    shown_.push_back({Kind::message, {}, text, {}});
    next(Kind::message);
}

bool ScriptedDialogs::confirmation(const QString& text, Preferred preferred) {
    shown_.push_back({Kind::confirmation, QStringLiteral("Confirmation"), text, {}, preferred});
    return next(Kind::confirmation).accept;
}

std::vector<QString> ScriptedDialogs::messages() const {
    std::vector<QString> out;
    for (const Shown& s : shown_)
        if (s.kind == Kind::message) out.push_back(s.text);
    return out;
}

} // namespace aligno::test
