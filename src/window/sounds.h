#pragma once

#include <QObject>
#include <array>
#include <memory>

namespace aligno {

class Game;
class SoundOutput;
struct Move;

// The drop, win and draw sounds, when the person wants them. Their output (Qt Multimedia, in a module
// of its own) is loaded and made when the first game starts (or at the first sound), not at
// start-up: loading its libraries and opening the audio output cost time a player would see. With
// no module or no sound device nothing is made, and nothing waits for one.
class Sounds : public QObject {
    Q_OBJECT
  public:
    enum class Sound { pose, victoire, egalite };

    explicit Sounds(QObject* parent = nullptr);
    // Plays on `output` rather than on the module's.
    Sounds(std::unique_ptr<SoundOutput> output, QObject* parent);
    ~Sounds() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Starts the sound and returns at once; nothing when the sounds are off.
    void play(Sound sound);
    // Makes the output as the first game starts.
    void follow(const Game& game);
    // A move is on screen: the drop sound, then the win or draw sound when it ended the game.
    void moveShown(const Move& move);
    // Whether the effects have been made: a sound device was found.
    bool loaded() const { return output_ != nullptr; }

  signals:
    // A sound was started, or would have been on a machine with a sound device.
    void played(aligno::Sounds::Sound sound);

  private:
    // Makes the effects if there is a device to play them on.
    void load();

    bool enabled_ = true;
    bool essaye_ = false;           // the output was looked for
    SoundOutput* output_ = nullptr; // a child of this object, or given_
    std::unique_ptr<SoundOutput> given_;
};

} // namespace aligno
