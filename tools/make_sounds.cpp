// Writes the program's three sounds as small WAV files (16-bit mono PCM at 11,025 Hz): a token coming to
// rest, a win and a draw. They are synthesised here, so that every sound the program plays is ours.
//   aligno-make-sounds FOLDER     (the repository keeps the output in resources/sounds)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 11025;
constexpr double kTau = 2 * std::numbers::pi;

using Samples = std::vector<double>;

int samplesFor(double seconds) {
    return static_cast<int>(seconds * kRate);
}

// A struck note: a sine with two softer overtones, a 4 ms attack, an exponential fade and a 15 ms
// release to silence, so that its end does not click.
void addNote(Samples& out, double start, double frequency, double length, double level, double fade) {
    const int first = samplesFor(start), count = samplesFor(length);
    if (out.size() < static_cast<std::size_t>(first + count))
        out.resize(static_cast<std::size_t>(first + count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min({1.0, t / 0.004, (length - t) / 0.015});
        const double tone = std::sin(kTau * frequency * t) + 0.3 * std::sin(kTau * 2 * frequency * t) +
                            0.1 * std::sin(kTau * 3 * frequency * t);
        out[static_cast<std::size_t>(first + i)] += level * attack * std::exp(-t / fade) * tone / 1.4;
    }
}

// A token landing on wood: a short falling thump under a click of filtered noise.
Samples drop() {
    Samples out(static_cast<std::size_t>(samplesFor(0.07)));
    std::mt19937 rng(7); // fixed, so that the file is the same at every run
    std::uniform_real_distribution<double> noise(-1, 1);
    double low = 0, phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTau * (220 - 900 * t) / kRate; // 220 Hz sliding down
        low += 0.35 * (noise(rng) - low);        // a one-pole low-pass: a dull click, not a hiss
        out[i] = 0.75 * std::exp(-t / 0.018) * std::sin(phase) + 0.5 * std::exp(-t / 0.006) * low;
    }
    return out;
}

// Four rising notes of a major chord, the last held: C5 E5 G5 C6.
Samples win() {
    Samples out;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
        addNote(out, 0.075 * i, notes[i], i == 3 ? 0.22 : 0.1, 0.55, i == 3 ? 0.08 : 0.05);
    return out;
}

// Two even notes, neither rising nor falling much: G4 then F4.
Samples draw() {
    Samples out;
    addNote(out, 0, 392.0, 0.14, 0.5, 0.06);
    addNote(out, 0.13, 349.23, 0.18, 0.5, 0.07);
    return out;
}

void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::string& path, const Samples& s) {
    std::ofstream f(path, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (double v : s) {
        const double clipped = std::max(-1.0, std::min(1.0, v));
        put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32000))));
    }
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: aligno-make-sounds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = writeWav(folder + "/pose.wav", drop());
    ok = writeWav(folder + "/victoire.wav", win()) && ok;
    ok = writeWav(folder + "/egalite.wav", draw()) && ok;
    if (!ok) std::fprintf(stderr, "aligno-make-sounds: cannot write in %s\n", folder.c_str());
    return ok ? 0 : 1;
}
