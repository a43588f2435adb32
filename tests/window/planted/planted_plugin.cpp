// A plugin of the test's own, of one kind (PLANTED_KIND, whose interface is PLANTED_IID): it writes
// its kind into the file named by ALIGNO_PLANTED_MARK as soon as it is loaded, before Qt asks it
// for anything, as a library put there by someone else would run its code.
#include <QObject>
#include <QtPlugin>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void leaveMark() {
    const char* file = std::getenv("ALIGNO_PLANTED_MARK");
    if (file == nullptr) return;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const char kind[] = PLANTED_KIND "\n";
    if (::write(fd, kind, sizeof kind - 1) < 0) {
    }
    ::close(fd);
}

} // namespace

class Planted : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PLANTED_IID FILE "planted.json")
};

#include "planted_plugin.moc"
