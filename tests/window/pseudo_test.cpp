/*
 * Drives the real window through scripted box answers and checks what becomes of a typed pseudo:
 * refused, cleaned, cut, written to the players file and drawn. Answers are queued first and the
 * menu clicked afterwards, since the boxes take them in order while the click is handled. The
 * network prompt refuses control characters and asks again, whereas the options drop them and cut
 * what remains to ten characters. The layout tests then compare label edges and drawn text with
 * the counts and the colour dot.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include "support/shared_folder.h"
#include "support/window.h"
#include "window/picture_box.h"
#include "window/pseudo_label.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

const QString oneLine = QStringLiteral("Le pseudo doit tenir sur une ligne, sans caractère de contrôle");

// A label shows its text as typed: as plain text, as wide as all its characters.
void expectShownAsTyped(const QLabel* label, const QString& text) {
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Measured in the label's own font. Were "<b>Al</b>" taken as markup, the label would ask for
    // the width of two bold letters, well under that of the nine characters typed.
    EXPECT_GE(label->sizeHint().width(), QFontMetrics(label->font()).horizontalAdvance(text));
}

// The waiting prompt (nobody waits) and the join prompt (a waiting player whose pseudo is markup).
struct NetworkPrompt : ::testing::TestWithParam<bool>, SharedFolder {};

} // namespace

TEST_P(NetworkPrompt, PastedLineBreaksAreRefusedWithAReasonAndMarkupIsKeptAsTyped) {
    const bool join = GetParam();
    // One line in the players file is a player already waiting, which turns RESEAU into a join;
    // without it this window becomes the one that waits.
    if (join) writeFile("Alignoconnectes.txt", "<i>Eve</i>\r\n");
    Window w(dir.path());
    Ui& p = w.ui;
    for (const QString& pasted : {QStringLiteral("Al\r\nice"), QStringLiteral("Al\nice"),
                                  QStringLiteral("Al\tice"), QStringLiteral("Al\u2028ice")}) {
        // A refused text uses up two answers, the text and then the acknowledgement of the reason,
        // before the prompt comes back.
        w.dialogs->typeText(pasted);
        w.dialogs->acknowledge();
    }
    w.dialogs->typeText("<b>Al</b>");
    w.clickMenu(p.menreseau);

    const auto& shown = w.dialogs->shown();
    ASSERT_EQ(shown.size(), 9u);
    // Four refusals give 4 × 2 boxes and the accepted pseudo one more, hence 9: prompts at the
    // even indices 0 to 8, reasons at the odd ones between them.
    for (std::size_t i = 0; i < shown.size(); i += 2) {
        EXPECT_EQ(shown[i].caption, "Connection") << i;
        EXPECT_EQ(shown[i].text, shown[0].text) << i;
    }
    EXPECT_EQ(w.dialogs->messages(), std::vector<QString>(4, oneLine));
    if (join) {
        EXPECT_TRUE(shown[0].text.startsWith("<i>Eve</i> est connecté en attente d'un adversaire\r\n"));
        // The joiner's line is added after the waiting player's, which stays byte for byte. The
        // waiting player is shown as green, the joiner as red.
        EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("<i>Eve</i>\r\n<b>Al</b>\r\n"));
        expectShownAsTyped(p.pseudoV, "<i>Eve</i>");
        expectShownAsTyped(p.pseudoR, "<b>Al</b>");
    } else {
        EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("<b>Al</b>\r\n"));
        expectShownAsTyped(p.pseudoV, "<b>Al</b>");
    }
}

INSTANTIATE_TEST_SUITE_P(Pseudos, NetworkPrompt, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Join" : "Waiting";
                         });

TEST(Pseudos, OptionsDropLineBreaksAndControlsBeforeTheCutAndKeepMarkupAsTyped) {
    struct Case {
        QString typed;
        QString shown;
    };
    // The third case fixes the order of the two steps: dropping CR and LF first leaves the eleven
    // letters A to K, cut to A to J. Cutting first would spend part of the ten on the line break
    // and show fewer letters.
    const Case cases[] = {
        {"Al\r\nice", "Alice"},
        {"<b>Bob</b>\n", "<b>Bob</b>"},
        {"A\r\nBCDEFGHIJK", "ABCDEFGHIJ"},
        {"\tTab\x01\x7f\u0085", "Tab"},
        {"Zoé\u2029", "Zoé"},
        {"<br>Eve", "<br>Eve"},
        // Ten characters as a person counts them, each kept whole: a pair of surrogates, a letter
        // with its combining accent, a flag, a family joined into one emoji.
        {"abcdefghi😀", "abcdefghi😀"},
        {"abcdefghij😀", "abcdefghij"},
        {"abcdefghe\u0301x", "abcdefghe\u0301x"},
        {"abcdefghij\u0301", "abcdefghij\u0301"},
        {"abcdefgh🇫🇷🇧🇪", "abcdefgh🇫🇷🇧🇪"},
        {"abcdefghi👩\u200d👩\u200d👧z", "abcdefghi👩\u200d👩\u200d👧"},
    };
    QTemporaryDir dir;
    Window w(dir.path());
    Ui& p = w.ui;
    for (const Case& c : cases) {
        // The first answer is green's pseudo, the second red's. One window serves the whole table,
        // so a case also has to replace the pseudos of the one before.
        w.dialogs->typeText(c.typed);
        w.dialogs->typeText(c.typed);
        w.clickMenu(p.menpseudos);
        expectShownAsTyped(p.pseudoV, c.shown);
        expectShownAsTyped(p.pseudoR, c.shown);
        EXPECT_TRUE(p.Paneljeton->caption().contains(c.shown + "  COMMENCE")) << c.shown.toStdString();
    }
}

TEST(Pseudos, TenWideLettersStayClearOfTheCountsInLiberationSans) {
    QTemporaryDir dir;
    Window w(dir.path());
    Ui& p = w.ui;
    // Where the family is not installed Qt substitutes another font, and the edge checks below run
    // with that one.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))) {
        EXPECT_EQ(QFontInfo(p.pseudoV->font()).family(), "Liberation Sans");
    }
    for (const char* wide : {"WWWWWWWWWW", "MMMMMMMMMM"}) {
        w.dialogs->typeText(wide);
        w.dialogs->typeText(wide);
        w.clickMenu(p.menpseudos);
        // right() is the last column of pixels inside the label, so strictly less than the count's
        // x means that the two share no column.
        EXPECT_LT(p.pseudoV->geometry().right(), p.labelnbjetonsV->x()) << wide;
        EXPECT_LT(p.pseudoR->geometry().right(), p.labelnbjetonsR->x()) << wide;
    }
    // The colour markers are drawn over a pseudo that reaches under them.
    const QObject* markers = p.iminiat1;
    // Qt stacks sibling widgets in the order of their parent's child list, so a higher index is
    // painted on top.
    const QObjectList& order = p.pseudoV->parentWidget()->children();
    EXPECT_GT(order.indexOf(markers), order.indexOf(p.pseudoV));
    EXPECT_GT(order.indexOf(markers), order.indexOf(p.pseudoR));
}

// The widest ten letters stay clear of the colour dot at any scale: their end is elided, the whole
// pseudo is still the label's; a pseudo that fits is drawn whole.
struct PseudoRows : ::testing::TestWithParam<double> {};

TEST_P(PseudoRows, NeverReachTheColourDot) {
    QTemporaryDir dir;
    Window w(dir.path());
    Ui& p = w.ui;
    // Resized before the pseudos are typed, so that fonts and widths are those of this scale when
    // the text is fitted.
    w.resizeTo(w.sizeAt(GetParam()));
    for (const char* typed : {"WWWWWWWWWW", "MMMMMMMMMM", "Bob"}) {
        const QString pseudo = QString::fromUtf8(typed);
        w.dialogs->typeText(pseudo);
        w.dialogs->typeText(pseudo);
        w.clickMenu(p.menpseudos);
        for (QLabel* row : {p.pseudoV, p.pseudoR}) {
            SCOPED_TRACE(typed);
            EXPECT_EQ(row->text(), pseudo);
            EXPECT_LT(row->geometry().right(), p.iminiat1->x());
            const auto* label = qobject_cast<PseudoLabel*>(row);
            ASSERT_TRUE(label);
            const QString drawn = label->shownText();
            EXPECT_LE(QFontMetrics(row->font()).horizontalAdvance(drawn), row->contentsRect().width());
            // "Bob" has 3 characters and has to be drawn whole; the two pseudos of ten wide
            // letters have to end in U+2026, the ellipsis.
            if (pseudo.size() < 10) {
                EXPECT_EQ(drawn, pseudo);
            } else {
                EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
            }
        }
    }
    // Both pseudo boxes take ten characters at most.
    ASSERT_GE(w.dialogs->shown().size(), 2u);
    for (const auto& box : w.dialogs->shown())
        EXPECT_EQ(box.longest, 10) << box.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, PseudoRows, ::testing::Values(1.0, 1.37, 2.0, 3.0));
