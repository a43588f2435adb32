#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "platform/program_folder.h"

using namespace aligno;

namespace {

const QByteArray refused = "box message Jeu en réseau impossible : le dossier du programme est inconnu "
                           "(introuvable, nom illisible ou de plus de 255 octets) Mode monoposte activé";

// A copy of the child program in a folder of the given name, started from another folder.
struct Copy {
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    std::filesystem::path folder;
    QByteArray output;

    explicit Copy(const std::string& name)
        : folder(QFile::encodeName(root.path()).toStdString() + "/" + name) {}

    // The window's folder of the shared files, as the child printed its bytes.
    QByteArray repertoire() const {
        const qsizetype from = output.indexOf("repertoire [") + 12;
        return QByteArray::fromHex(output.mid(from, output.indexOf(']', from) - from));
    }
    bool has(const char* file) const { return std::filesystem::exists(folder / file); }

    void run() {
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(ALIGNO_PROGRAM_FOLDER_CHILD, folder / "aligno");
        // QProcess names a program by a QString: through a link of a plain name, which the
        // program's own path (/proc/self/exe) does not show.
        const QString link = root.filePath(QStringLiteral("lien"));
        std::filesystem::create_symlink(folder / "aligno", QFile::encodeName(link).toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(elsewhere.path());
        p.start(link, {QStringLiteral("Alice")});
        ASSERT_TRUE(p.waitForFinished(30000));
        output = p.readAllStandardOutput();
    }
};

} // namespace

// A folder whose name is not UTF-8 cannot be named by the window's paths: network play is refused,
// and nothing is written anywhere, neither at the root nor in the current folder.
TEST(ProgramFolder, ANameThatIsNotUtf8RefusesNetworkPlayAndWritesNowhere) {
    const bool atRoot = QFile::exists(QStringLiteral("/Alignoconnectes.txt"));
    Copy copy("d\xe9");
    copy.run();
    EXPECT_EQ(copy.repertoire(), QByteArray()) << copy.output.toStdString();
    EXPECT_TRUE(copy.output.contains(refused)) << copy.output.toStdString();
    EXPECT_TRUE(copy.output.contains("inscrit 0"));
    EXPECT_FALSE(copy.has("Alignoconnectes.txt"));
    EXPECT_FALSE(QFile::exists(copy.elsewhere.filePath(QStringLiteral("Alignoconnectes.txt"))));
    EXPECT_EQ(QFile::exists(QStringLiteral("/Alignoconnectes.txt")), atRoot);
}

TEST(ProgramFolder, AnyUtf8NameIsTheFolderOfTheSharedFiles) {
    Copy copy("dé 'x' $HOME");
    copy.run();
    EXPECT_EQ(copy.repertoire(), QByteArray::fromStdString(copy.folder.string() + "/"));
    EXPECT_TRUE(copy.output.contains("inscrit 1")) << copy.output.toStdString();
    EXPECT_TRUE(copy.has("Alignoconnectes.txt"));
}

TEST(ProgramFolder, TheFolderIsTakenWholeOrNotAtAll) {
    struct Case {
        QByteArray executable;
        QString folder;
    };
    const Case fromPath[] = {
        {"/usr/games/aligno", "/usr/games/"},
        {"/home/zoé/jeux/aligno", "/home/zoé/jeux/"},
        {"/aligno", "/"},
        {"/srv/partage/aligno (deleted)", "/srv/partage/"},
        {"/tmp/d\xe9/aligno", ""},
        {"aligno", ""},
        {"", ""},
    };
    for (const Case& c : fromPath)
        EXPECT_EQ(folderOf(c.executable), c.folder) << c.executable.toStdString();

    const QString longest = QStringLiteral("/") + QString(253, u'x');
    struct Repertoire {
        QString folder;
        std::string repertoire;
    };
    const Repertoire repertoires[] = {
        {"/srv/partage", "/srv/partage/"},
        {"/srv/partage/", "/srv/partage/"},
        {"/home/zoé", "/home/zo\xc3\xa9/"},
        {longest, longest.toStdString() + "/"},
        {longest + u'x', ""},
        // 131 characters, 257 bytes.
        {QStringLiteral("/home/") + QString(125, u'é'), ""},
        {QStringLiteral("/srv/d") + QChar(0xD800), ""},
        {"", ""},
        {".", ""},
        {"partage/", ""},
    };
    for (const Repertoire& r : repertoires)
        EXPECT_EQ(repertoireOf(r.folder), r.repertoire) << r.folder.toStdString();
}
