#pragma once

#include <QObject>
#include <QUrl>
#include <QtPlugin>
#include <array>
#include <cstddef>

namespace aligno {

// The sounds' output, in a module of its own loaded at the first sound: Qt Multimedia and the
// libraries it brings would otherwise be loaded at every start, which a player sees.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    virtual void play(std::size_t sound) = 0;
    virtual void stop() = 0;
};

class SoundOutputFactory {
  public:
    virtual ~SoundOutputFactory() = default;
    // The effects of these files, children of `parent`; none when the system offers no audio output.
    virtual SoundOutput* create(const std::array<QUrl, 3>& files, QObject* parent) = 0;
};

} // namespace aligno

#define AlignoSoundOutputFactory_iid "io.github.aligno.SoundOutputFactory/1"
Q_DECLARE_INTERFACE(aligno::SoundOutputFactory, AlignoSoundOutputFactory_iid)
