// Saves a file as another account: save_as_user UID GID PATH [LINE...]
// Exit status 0 saved, 1 the save failed (its text on stderr), 2 the account could not be taken.
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <unistd.h>

#include <QStringList>

#include "platform/string_list.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const auto uid = static_cast<uid_t>(std::strtoul(argv[1], nullptr, 10));
    const auto gid = static_cast<gid_t>(std::strtoul(argv[2], nullptr, 10));
    // The group first: once the user is changed, the process may no longer change it.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) return 2;
    QStringList lines;
    for (int i = 4; i < argc; ++i)
        lines.append(QString::fromLocal8Bit(argv[i]));
    try {
        aligno::StringList::saveToFile(QString::fromLocal8Bit(argv[3]), lines);
    } catch (const aligno::FileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
