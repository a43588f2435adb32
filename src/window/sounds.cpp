#include "window/sounds.h"

#include <QPluginLoader>
#include <QUrl>
#include <utility>

#include "game/game.h"
#include "window/sound_output.h"

namespace aligno {

Sounds::Sounds(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("sons"));
}

Sounds::Sounds(std::unique_ptr<SoundOutput> output, QObject* parent) : Sounds(parent) {
    given_ = std::move(output);
    output_ = given_.get();
    essaye_ = true;
}

Sounds::~Sounds() = default;

void Sounds::setEnabled(bool on) {
    enabled_ = on;
    if (!on && output_) output_->stop();
}

void Sounds::moveShown(const Move& move) {
    play(Sound::pose);
    if (move.outcome) play(*move.outcome == Outcome::draw ? Sound::egalite : Sound::victoire);
}

void Sounds::follow(const Game& game) {
    // Made as the first game starts, long after start-up, so that the first drop is heard on time.
    connect(&game, &Game::controlsChanged, this, [this, &game] {
        if (enabled_ && !loaded() && game.state().etat == Phase::inPlay) load();
    });
}

void Sounds::load() {
    if (std::exchange(essaye_, true)) return;
    // A path fixed when the program was built: never the program's own folder, which may be a share
    // the partner can write.
    QPluginLoader module(QStringLiteral(ALIGNO_SOUND_MODULE));
    auto* factory = qobject_cast<SoundOutputFactory*>(module.instance());
    if (!factory) return;
    output_ = factory->create({QUrl(QStringLiteral("qrc:/sounds/pose.wav")),
                               QUrl(QStringLiteral("qrc:/sounds/victoire.wav")),
                               QUrl(QStringLiteral("qrc:/sounds/egalite.wav"))},
                              this);
}

void Sounds::play(Sound sound) {
    if (!enabled_) return;
    if (!loaded()) load();
    emit played(sound);
    if (output_) output_->play(static_cast<std::size_t>(sound));
}

} // namespace aligno
