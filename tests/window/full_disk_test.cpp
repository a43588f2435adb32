#include <gtest/gtest.h>

#include <QAction>
#include <atomic>
#include <memory>

#include "platform/string_list.h"
#include "support/shared_folder.h"
#include "support/small_disk.h"
#include "support/two_windows.h"
#include "support/window.h"
#include "window/picture_box.h"

using namespace aligno;
using namespace aligno::test;

// Green leaves during its turn on a share that has no room left: red, which waits for green's move,
// is told that green has gone, and the players file is free for the next pairing.
namespace {

const QString departedAlice = QStringLiteral("Alice vient de se déconnecter\r\nMode monoposte activé");

// Green as Alice, red as Bob, paired in `folder`, green to move; green gets `options`.
struct Pair {
    Window green;
    Window red;

    Pair(const WindowOptions& options, const QString& folder) : green(options), red(folder) {
        red.pal->move(420, 0);
    }
    bool paired() { return pairUp(green, red); }
    // Green closes its window and confirms: red learns of it at its next polls.
    void greenQuits() {
        green.dialogs->answerYes();
        red.dialogs->acknowledge();
        EXPECT_TRUE(green.pal->close());
    }
};

// Saves that fail for want of room unless they write nothing, once the share is full: a share
// that cannot even write a file over (copy on write, a server's own quota).
SharedFiles::Operations fullWhen(const std::shared_ptr<std::atomic<bool>>& full) {
    SharedFiles::Operations plain = SharedFiles::fileOperations();
    return {plain.load, [plain, full](const QString& path, const QStringList& lines) {
                if (*full && !lines.isEmpty())
                    throw FileError("Impossible d'enregistrer le fichier « " + path.toStdString() +
                                    " » : plus de place sur le disque");
                plain.save(path, lines);
            }};
}

} // namespace

TEST(FullDisk, ALeaveTakesItsLineOutInPlaceAndThePartnerIsTold) {
    SmallDisk disk;
    if (!disk.mounted) GTEST_SKIP() << "a small file system cannot be mounted here (root only)";
    Pair pair(testOptions(disk.dir.path()), disk.dir.path());
    ASSERT_TRUE(pair.paired());
    ASSERT_TRUE(disk.fill());
    pair.greenQuits();
    EXPECT_EQ(pair.green.dialogs->messages().size(), 1u) << "no box after the arrival's";
    ASSERT_TRUE(waitUntil([&] { return pair.red.ui.isSingleStation(); }));
    EXPECT_EQ(pair.red.dialogs->messages().back(), departedAlice);
    EXPECT_EQ(StringList::loadFromFile(disk.path("Alignoconnectes.txt")), QStringList());
}

TEST(FullDisk, ALeaveThatCannotWriteTheShorterFileEmptiesItAndThePartnerIsTold) {
    SharedFolder folder;
    const QString dossier = folder.dir.path();
    auto full = std::make_shared<std::atomic<bool>>(false);
    WindowOptions options = testOptions(dossier);
    options.fileOperations = fullWhen(full);
    Pair pair(options, dossier);
    ASSERT_TRUE(pair.paired());
    *full = true;
    pair.greenQuits();
    EXPECT_EQ(pair.green.dialogs->messages().size(), 1u) << "no box after the arrival's";
    ASSERT_TRUE(waitUntil([&] { return pair.red.ui.isSingleStation(); }));
    EXPECT_EQ(pair.red.dialogs->messages().back(), departedAlice);
    EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray(""));
}
