/*
 * Checks a pseudo before it is stored and shortens typed or pasted text. One control-character
 * test serves both the refusal and the removal, so text that has been stripped passes that check.
 * Cuts fall on grapheme boundaries, but a cut text can still be refused for a character that
 * Windows-1252 lacks.
 */
#include "platform/pseudo.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include "platform/string_list.h"
#include "platform/texts.h"

namespace aligno {

namespace {

// Line and paragraph separators break a line as a CR LF does.
bool isControl(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

} // namespace

PseudoCheck checkPseudo(const QString& pseudo) {
    // Goes first over the whole text: a line separator would otherwise be refused below as an
    // unencodable character, shown invisibly in the message.
    for (char32_t c : QStringView(pseudo).toUcs4())
        if (isControl(c))
            return {false, Texts::tr("Le pseudo doit tenir sur une ligne, sans caractère de contrôle")};
    for (char32_t c : QStringView(pseudo).toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (!StringList::encodable(character))
            return {false,
                    Texts::tr("Le caractère « %1 » ne peut pas figurer dans un pseudo").arg(character)};
    }
    // Everything left fits Windows-1252, one QChar each, so size() counts characters.
    if (pseudo.size() > maxPseudoLength) return {false, QString()};
    return {};
}

QString firstCharacters(const QString& text, qsizetype count) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype n = 0; n < count; ++n) {
        const qsizetype next = graphemes.toNextBoundary();
        // -1 past the last boundary: a shorter text comes back whole.
        if (next < 0) break;
        end = next;
    }
    return text.left(end);
}

QString firstShownCharacters(const QString& text, qsizetype count) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype counted = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next >= 0; next = graphemes.toNextBoundary()) {
        // Stops only at visible character count + 1, keeping controls before it: with count 2,
        // "a\nbc" gives "a\nb".
        if (!withoutControlCharacters(text.mid(start, next - start)).isEmpty() && counted++ == count) break;
        start = next;
    }
    return text.left(start);
}

QString withoutControlCharacters(const QString& text) {
    QString kept;
    for (char32_t c : QStringView(text).toUcs4())
        if (!isControl(c)) kept += QString::fromUcs4(&c, 1);
    return kept;
}

} // namespace aligno
