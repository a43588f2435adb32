#pragma once

#include <cstddef>
#include <vector>

#include "window/sound_output.h"

namespace aligno::test {

// A sound output that records what it is told to play: the sounds' rules without a device.
class RecordingSoundOutput final : public SoundOutput {
  public:
    explicit RecordingSoundOutput(std::vector<std::size_t>& played) : played_(played) {}
    void play(std::size_t sound) override { played_.push_back(sound); }
    void stop() override { played_.push_back(stopped); }
    static constexpr std::size_t stopped = 99;

  private:
    std::vector<std::size_t>& played_;
};

} // namespace aligno::test
