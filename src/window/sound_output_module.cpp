#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

#include "window/sound_output.h"

namespace aligno {

namespace {

class Effects final : public QObject, public SoundOutput {
  public:
    Effects(const std::array<QUrl, 3>& files, QObject* parent) : QObject(parent) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto* e = new QSoundEffect(this);
            e->setSource(files[i]);
            e->setVolume(0.6f);
            effects_[i] = e;
        }
    }
    void play(std::size_t sound) override {
        QSoundEffect* e = effects_.at(sound);
        // An effect still loading plays once it is loaded; one that failed stays silent.
        if (e->status() != QSoundEffect::Error) e->play();
    }
    void stop() override {
        for (QSoundEffect* e : effects_)
            e->stop();
    }

  private:
    std::array<QSoundEffect*, 3> effects_{};
};

} // namespace

class SoundOutputModule final : public QObject, public SoundOutputFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AlignoSoundOutputFactory_iid)
    Q_INTERFACES(aligno::SoundOutputFactory)
  public:
    SoundOutput* create(const std::array<QUrl, 3>& files, QObject* parent) override {
        // Besides saving the work, no sample is then left loading on a worker when the program ends.
        if (QMediaDevices::audioOutputs().isEmpty()) return nullptr;
        return new Effects(files, parent);
    }
};

} // namespace aligno

#include "sound_output_module.moc"
