/*
 * Each box is recorded first and then matched with the answer at the front of the queue, so a test
 * has to queue its answers in the order the boxes will open.
 */
#include "window/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace aligno::test {

ScriptedDialogs::Answer ScriptedDialogs::next(Kind kind) {
    if (whileOpen) whileOpen();
    // The kind has to match too. An answer of another kind stays queued and the box gets a
    // refusal, so the test fails but goes on. The failure text reads shown_.back(), so callers
    // record their box before they call.
    if (answers_.empty() || answers_.front().kind != kind) {
        ADD_FAILURE() << "a box was shown that the test did not expect: " << shown_.back().text.toStdString();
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

bool ScriptedDialogs::confirmation(const QString& text) {
    shown_.push_back({Kind::confirmation, QStringLiteral("Confirmation"), text, {}});
    return next(Kind::confirmation).accept;
}

std::vector<QString> ScriptedDialogs::messages() const {
    std::vector<QString> out;
    for (const Shown& s : shown_)
        if (s.kind == Kind::message) out.push_back(s.text);
    return out;
}

} // namespace aligno::test
