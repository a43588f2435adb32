/*
 * Each box is matched by kind against the answer at the front of the queue: a match uses it up,
 * while a mismatch leaves it queued, is counted and gives what a closed box would.
 */
#include "scripted_dialogs.h"

#include <cstdio>

namespace aligno::bench {

// The answer stays queued on success, so the caller reads it and then removes it.
bool ScriptedDialogs::expect(Kind kind, const QString& shown) {
    if (!answers_.empty() && answers_.front().kind == kind) return true;
    ++unexpected_;
    std::fprintf(stderr, "%s: unexpected box: %s\n", qPrintable(name_), qPrintable(shown));
    return false;
}

QString ScriptedDialogs::inputBox(const QString&, const QString& prompt, const QString& defaut) {
    if (!expect(Kind::input, prompt)) return defaut;
    const QString text = answers_.front().text;
    answers_.pop_front();
    return text;
}

void ScriptedDialogs::showMessage(const QString& text) {
    if (expect(Kind::message, text)) answers_.pop_front();
}

bool ScriptedDialogs::confirmation(const QString& text) {
    if (!expect(Kind::confirmation, text)) return false;
    answers_.pop_front();
    return true;
}

} // namespace aligno::bench
