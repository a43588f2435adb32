#pragma once

#include <QString>

namespace aligno {

inline constexpr qsizetype maxPseudoLength = 10;

// Whether a pseudo may go into the players file, one line of it in Windows-1252.
struct PseudoCheck {
    bool accepted = true;
    // Why it is refused, in one line for the player; empty for a pseudo that is only too long,
    // which the prompt's own text explains.
    QString why;
};
PseudoCheck checkPseudo(const QString& pseudo);

// The first maxPseudoLength characters of the text, a character being what a person counts as one
// (a letter with its accents, an emoji with its modifiers): never cut in the middle of one.
QString firstCharacters(const QString& text, qsizetype count = maxPseudoLength);

// The text up to its first `count` characters that are not control characters, those among them
// kept: what a field of `count` characters takes of a paste, whose line breaks go later.
QString firstShownCharacters(const QString& text, qsizetype count);

// The text without its line breaks and other control characters, as a paste may bring them.
QString withoutControlCharacters(const QString& text);

} // namespace aligno
