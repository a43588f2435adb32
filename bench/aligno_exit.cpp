// The shipped start-up and end of aligno, as main.cpp does them (the end bounded as there), played by a
// probe: a game won (its sounds), then QUITTER as soon as the winning token lands, while the win sound plays.
// Writes "closed <monotonic ns>" when the window goes and "loop <ns>" when the event loop returns; the parent
// times the process's end from the first.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/session_end.h"
#include "report.h"
#include "window/application.h"
#include "window/pal1.h"

namespace {

class ExitProbe final : public QObject {
  public:
    ExitProbe(aligno::Tpal& pal, std::string moves) : pal_(pal), moves_(std::move(moves)) {
        pal.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !started_) {
            started_ = true;
            QTimer::singleShot(300, this, [this] { next(); });
        }
        if (event->type() == QEvent::Hide && !closed_) {
            closed_ = true;
            std::printf("closed %lld\n", static_cast<long long>(aligno::bench::monotonicNs()));
            std::fflush(stdout);
        }
        return false;
    }

  private:
    void next() {
        if (step_ == 0 && !moves_.empty()) pal_.mengoClick();
        if (step_ < moves_.size()) {
            // The middle of the column in the panel's laid-out coordinates.
            pal_.cliquerColonne((moves_[step_] - '1') * 47 + 20);
            ++step_;
            QTimer::singleShot(step_ < moves_.size() ? 450 : 20, this, [this] { next(); });
            return;
        }
        std::printf("phase %d\n", static_cast<int>(pal_.game().state().etat));
        std::fflush(stdout);
        if (auto* quitter = pal_.findChild<QAction*>(QStringLiteral("menbye"))) quitter->trigger();
    }

    aligno::Tpal& pal_;
    std::string moves_;
    std::size_t step_ = 0;
    bool started_ = false;
    bool closed_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    aligno::identifyApplication();
    aligno::installLanguage();
    aligno::SessionEnd fin;
    aligno::Tpal pal(aligno::programOptions());
    aligno::followSessionEnd(fin, pal);
    ExitProbe probe(pal, argc > 1 ? argv[1] : "");
    pal.show();
    const int status = QApplication::exec();
    std::printf("loop %lld\n", static_cast<long long>(aligno::bench::monotonicNs()));
    std::fflush(stdout);
    aligno::endWithin(std::chrono::milliseconds(250), status);
    return status;
}
