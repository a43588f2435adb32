/*
 * Opens real modal boxes through QtDialogs and answers them from inside their own event loop. The
 * call that opens a box returns only when the box is closed, so a timer started just before it
 * looks for the active modal widget, reads it or types into it, and brings it to its end. What the
 * call then returns, or what the timer noted, is compared with the case's expected values. Each
 * case has a parent and a QtDialogs of its own, so nothing carries over except the clipboard.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialogs/qt_dialogs.h"

using namespace aligno;

namespace {

// What an open box showed: its title and the label that holds the text.
struct Seen {
    QString title;
    // Stays AutoText when no label was found, so that such a box fails the check for PlainText.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    int width = 0;
};

// Opens a real box, reads it once it is up, and closes it as Escape would.
Seen openAndRead(const std::function<void(Dialogs&)>& open) {
    QWidget parent;
    QtDialogs dialogs(&parent);
    Seen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // The timer may fire before the box is up; the next tick looks again.
        if (!box) return;
        // Stopped before anything else, so that a box is handled once even if events run while it
        // is closing.
        poll.stop();
        // The name QMessageBox gives its text label. It is tried first because a message box may
        // also hold a label for its icon; a box without that name gives its first label.
        QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label) label = box->findChild<QLabel*>();
        seen.title = box->windowTitle();
        if (label) seen = {box->windowTitle(), label->textFormat(), label->text(), label->sizeHint().width()};
        box->close();
    });
    poll.start(1);
    // Blocks until the timer has closed the box, so `seen` is filled when this returns.
    open(dialogs);
    return seen;
}

} // namespace

TEST(Dialogs, BoxesShowMarkupAsTypedAndBreakTheLineAtEachCrLf) {
    const QString written =
        QStringLiteral("<b>Al</b> est connecté en attente d'un adversaire\r\n"
                       "Pour commencer la partie, entrez un pseudo\r\nVous avez les rouges");
    // Each CR LF pair is expected as a single line feed: two pairs in the text, so three lines.
    QString shown = written;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    struct Case {
        const char* kind;
        std::function<void(Dialogs&)> open;
        const char* title;
    };
    // Each opener also checks the answer a closed box gives: the input box hands back the "x" it
    // was opened with, the confirmation says no.
    const Case cases[] = {
        {"input", [&](Dialogs& d) { EXPECT_EQ(d.inputBox("Connection", written, "x"), "x"); }, "Connection"},
        {"message", [&](Dialogs& d) { d.showMessage(written); }, "Aligno"},
        {"confirmation", [&](Dialogs& d) { EXPECT_FALSE(d.confirmation(written)); }, "Confirmation"},
    };
    for (const Case& c : cases) {
        const Seen seen = openAndRead(c.open);
        EXPECT_EQ(seen.title.toStdString(), c.title) << c.kind;
        // Under AutoText, Qt could take the <b> for markup and the tags would vanish from view.
        EXPECT_EQ(seen.format, Qt::PlainText) << c.kind;
        EXPECT_EQ(seen.text.toStdString(), shown.toStdString()) << c.kind;
        // Three lines, not one that runs the width of all of them.
        EXPECT_LT(seen.width, 400) << c.kind;
    }
}

// Enter gives the preferred answer of a real confirmation box, Escape always "Non".
TEST(Dialogs, EnterGivesThePreferredAnswerAndEscapeNon) {
    using Preferred = Dialogs::Preferred;
    struct Case {
        Preferred preferred;
        Qt::Key key;
        bool oui;
    };
    // Return follows the preferred answer, true then false; Escape gives false with either one.
    const Case cases[] = {{Preferred::oui, Qt::Key_Return, true},
                          {Preferred::non, Qt::Key_Return, false},
                          {Preferred::oui, Qt::Key_Escape, false},
                          {Preferred::non, Qt::Key_Escape, false}};
    for (const Case& c : cases) {
        QWidget parent;
        QtDialogs dialogs(&parent);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            poll.stop();
            // Sent to the box rather than to one of its buttons: a dialog answers Return by
            // pressing its default button.
            QTest::keyClick(box, c.key);
        });
        poll.start(1);
        EXPECT_EQ(dialogs.confirmation(QStringLiteral("?"), c.preferred), c.oui)
            << int(c.preferred) << " " << c.key;
    }
}

// A field of ten characters refuses an eleventh as it is typed and cuts a paste, an accented letter
// or an emoji with its modifier counting as one.
TEST(Dialogs, AnInputBoxTakesNoMoreCharactersThanItsLimitAsTheyAreTyped) {
    struct Case {
        const char* name;
        QString typed;
        QString pasted;
        QString kept;
    };
    // Six characters as a reader counts them, but eight UTF-16 units, as the two combining accents
    // take a unit each. Pasted twice that makes twelve characters, cut to ten: the first six, then
    // four more ending in the accented i. The text kept is 14 units long, so a limit counted in
    // units would cut it too early.
    const QString accents = QStringLiteral("E\u0301loi\u0308se");
    const Case cases[] = {
        {"typed", QStringLiteral("Maximilienne!"), {}, QStringLiteral("Maximilien")},
        {"pasted", {}, QStringLiteral("WWWWWWWWWWWWWWW"), QStringLiteral("WWWWWWWWWW")},
        {"typed after a paste", QStringLiteral("xyz"), QStringLiteral("ABCDEFGHI"),
         QStringLiteral("ABCDEFGHIx")},
        {"accents", {}, accents + accents, accents + QStringLiteral("E\u0301loi\u0308")},
    };
    for (const Case& c : cases) {
        QWidget parent;
        QtDialogs dialogs(&parent);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            poll.stop();
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            edit->clear();
            // The paste comes before the typing: nine letters pasted leave room for one, so of
            // "xyz" only the x goes in.
            if (!c.pasted.isEmpty()) {
                QApplication::clipboard()->setText(c.pasted);
                edit->paste();
            }
            // Typed key by key, so the field meets its limit during the typing and not only when
            // the box is accepted.
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        poll.start(1);
        EXPECT_EQ(
            dialogs.inputBox(QStringLiteral("Choix des pseudos"), QStringLiteral("?"), {}, 10).toStdString(),
            c.kept.toStdString())
            << c.name;
    }
}
