#include "window/sounds.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "game/game.h"

namespace aligno {

Sounds::Sounds(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("sons"));
}

Sounds::~Sounds() = default;

void Sounds::setEnabled(bool on) {
    enabled_ = on;
    if (!on)
        for (QSoundEffect* e : effects_)
            if (e) e->stop();
}

void Sounds::suivre(const Game& game) {
    connect(&game, &Game::tokenLanded, this, [this] {
        coupPose_ = true;
        play(Sound::pose);
    });
    connect(&game, &Game::gameEnded, this, [this](Outcome outcome) {
        if (std::exchange(coupPose_, false))
            play(outcome == Outcome::draw ? Sound::egalite : Sound::victoire);
    });
    connect(&game, &Game::positionShown, this, [this] { coupPose_ = false; });
    // Made as the first game starts, long after start-up, so that the first drop is heard on time.
    connect(&game, &Game::controlsChanged, this, [this, &game] {
        if (enabled_ && !loaded() && game.state().etat == Phase::inPlay) load();
    });
}

void Sounds::load() {
    // Besides saving the work, no sample is then left loading on a worker when the program ends.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    const char* files[] = {"qrc:/sounds/pose.wav", "qrc:/sounds/victoire.wav", "qrc:/sounds/egalite.wav"};
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        auto* e = new QSoundEffect(this);
        e->setSource(QUrl(QString::fromLatin1(files[i])));
        e->setVolume(0.6f);
        effects_[i] = e;
    }
}

void Sounds::play(Sound sound) {
    if (!enabled_) return;
    if (!loaded()) load();
    emit played(sound);
    if (!loaded()) return;
    QSoundEffect* e = effects_[static_cast<std::size_t>(sound)];
    // An effect still loading plays once it is loaded; one that failed stays silent.
    if (e->status() != QSoundEffect::Error) e->play();
}

} // namespace aligno
