#pragma once

#include <QObject>

class QSocketNotifier;

namespace aligno {

// The end of the session, coming from outside the window: SIGTERM, SIGHUP or SIGINT, the X
// server going away, the session manager ending the session. Each one emits ended() once, then
// the program ends. SIGKILL cannot be caught.
//
// - Signals go through a self-pipe to the interface thread; the event loop is then left.
//   A second signal while the first one's ended() still runs ends the program at once.
//   A signal ignored at start (nohup) stays ignored.
// - When the X connection breaks, Qt's xcb plugin calls exit(): ended() is emitted from an
//   exit handler, with the window still alive but no event loop running; nothing may be shown.
// - The session manager's "die" reaches the application as a Quit event, which would close the
//   windows asking first: ended() runs before the windows are closed.
//
// One instance at a time, on the interface thread, created after the QGuiApplication. Slots
// connected to ended() must use a direct connection (the default): they run before the end.
class SessionEnd : public QObject {
    Q_OBJECT
  public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    bool hasEnded() const { return ended_; }

  signals:
    void ended();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void signalled();
    void end(bool leaveLoop);
    static void atExit();

    QSocketNotifier* notifier_ = nullptr;
    bool ended_ = false;
};

} // namespace aligno
