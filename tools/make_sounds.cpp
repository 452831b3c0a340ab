// Synthesizes the default sound files of the game:
//   make_sounds <output directory>
// writes rolldice.wav, select.wav, unselect.wav, highscore.wav, yahtzee.wav and turn.wav there,
// 16-bit PCM mono at 22050 Hz. The noise comes from a fixed-seed generator, so every run
// writes the same bytes and the committed files can be regenerated without a diff.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
// Every sound is scaled to this peak (about -4 dBFS): loud enough to hear, far from clipping.
constexpr double kPeak = 0.63;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0); }

// Adds `src` into `dst` starting at `atSeconds`, growing `dst` as needed.
void MixInto(Samples& dst, const Samples& src, double atSeconds, double gain = 1.0) {
    const auto start = static_cast<std::size_t>(atSeconds * kRate);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0);
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

// A short linear ramp at both ends, so that no sound starts or stops with a jump (an audible click).
void Ramp(Samples& s, double inSeconds, double outSeconds) {
    const auto in = std::min(s.size(), static_cast<std::size_t>(inSeconds * kRate));
    const auto out = std::min(s.size(), static_cast<std::size_t>(outSeconds * kRate));
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

// 0 below 0, 1 above 1, an S-curve between: an onset without the splatter of a linear ramp's corner.
double SmoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

void Normalize(Samples& s, double peak) {
    double max = 0.0;
    for (double v : s) max = std::max(max, std::abs(v));
    if (max == 0.0) return;
    for (double& v : s) v *= peak / max;
}

// xorshift32: tiny, deterministic across platforms and compilers (unlike std::uniform_real_distribution).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// One die hitting the table: a damped wooden body resonance plus a brief band of filtered noise for the
// impact. Low-pass filtering the noise keeps it from sounding like hiss.
Samples Knock(Noise& noise, double bodyHz, double brightness) {
    Samples s = Silence(0.07);
    double lp = 0.0;
    double hp = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One-pole low-pass, then subtract a slower one: a crude band-pass around 1-3 kHz.
        const double n = noise.Next();
        lp += 0.45 * (n - lp);
        hp += 0.08 * (lp - hp);
        const double impact = (lp - hp) * std::exp(-t / 0.006) * brightness;
        const double body = std::sin(kTwoPi * bodyHz * t) * std::exp(-t / 0.012) +
                            0.4 * std::sin(kTwoPi * bodyHz * 2.76 * t) * std::exp(-t / 0.007);
        s[i] = 0.8 * impact + 0.5 * body;
    }
    Ramp(s, 0.0005, 0.01);
    return s;
}

Samples RollDice() {
    Noise noise(0x5eed1234u);
    Samples out = Silence(0.62);
    // Two or three dice tumbling: knocks close together at first, then sparser and softer as they settle.
    struct Hit {
        double at, bodyHz, brightness, gain;
    };
    const Hit hits[] = {
        {0.000, 620, 1.0, 0.85}, {0.038, 540, 0.9, 0.70}, {0.071, 700, 1.0, 1.00}, {0.118, 580, 0.8, 0.75},
        {0.150, 660, 0.9, 0.60}, {0.214, 600, 0.8, 0.65}, {0.262, 720, 0.7, 0.45}, {0.335, 560, 0.7, 0.42},
        {0.410, 640, 0.6, 0.28}, {0.468, 610, 0.5, 0.18},
    };
    for (const Hit& h : hits) MixInto(out, Knock(noise, h.bodyHz, h.brightness), h.at, h.gain);
    Ramp(out, 0.0, 0.03);
    Normalize(out, kPeak);
    return out;
}

// A short soft "tick" whose pitch glides from `fromHz` to `toHz`: rising for holding a die, falling for
// releasing it, so the two are told apart without looking.
Samples Blip(double fromHz, double toHz, double seconds) {
    Samples s = Silence(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frac = t / seconds;
        const double hz = fromHz + (toHz - fromHz) * frac;
        phase += kTwoPi * hz / kRate;
        const double env = std::exp(-t / (seconds * 0.3));
        s[i] = env * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
    }
    Ramp(s, 0.002, 0.015);
    Normalize(s, kPeak * 0.85);
    return s;
}

// A note with a few harmonics and an attack-decay-release envelope; `brassy` adds upper harmonics.
Samples Note(double hz, double seconds, double attack, double decayTo, double brassy) {
    Samples s = Silence(seconds);
    const double harmonics[] = {1.0, 0.5 * brassy + 0.2, 0.35 * brassy, 0.2 * brassy, 0.1 * brassy};
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env =
            t < attack ? SmoothStep(t / attack) : decayTo + (1.0 - decayTo) * std::exp(-(t - attack) / 0.08);
        // Slight vibrato on long notes only; short ones would just sound out of tune.
        const double vib = seconds > 0.3 ? 1.0 + 0.003 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.2) : 1.0;
        phase += kTwoPi * hz * vib / kRate;
        double v = 0.0;
        for (int h = 0; h < 5; ++h) v += harmonics[h] * std::sin((h + 1) * phase);
        s[i] = env * v;
    }
    Ramp(s, 0.0, std::min(0.12, seconds * 0.4));
    return s;
}

Samples HighScore() {
    // A rising major arpeggio ending on a held top note: G4 C5 E5 G5, then C6.
    Samples out;
    const double notes[] = {392.00, 523.25, 659.25, 783.99};
    double at = 0.0;
    for (double hz : notes) {
        MixInto(out, Note(hz, 0.13, 0.01, 0.6, 0.8), at);
        at += 0.11;
    }
    MixInto(out, Note(1046.50, 0.55, 0.015, 0.55, 0.8), at);
    MixInto(out, Note(523.25, 0.55, 0.02, 0.5, 0.5), at, 0.5);
    Ramp(out, 0.0, 0.08);
    Normalize(out, kPeak);
    return out;
}

// A bell-like partial: quick attack, long exponential ring.
Samples Bell(double hz, double seconds) {
    Samples s = Silence(seconds);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = SmoothStep(t / 0.006);
        s[i] = attack * (std::sin(kTwoPi * hz * t) * std::exp(-t / 0.45) +
                         0.3 * std::sin(kTwoPi * hz * 2.0 * t) * std::exp(-t / 0.2) +
                         0.12 * std::sin(kTwoPi * hz * 3.0 * t) * std::exp(-t / 0.1));
    }
    return s;
}

Samples Yahtzee() {
    // C major over two octaves, strummed upwards so that the chord sparkles instead of thudding.
    Samples out;
    const double chord[] = {523.25, 659.25, 783.99, 1046.50, 1318.51, 1567.98};
    double at = 0.0;
    for (double hz : chord) {
        MixInto(out, Bell(hz, 1.0 - at), at, hz > 1000 ? 0.7 : 1.0);
        at += 0.025;
    }
    Ramp(out, 0.0, 0.15);
    Normalize(out, kPeak);
    return out;
}

// Two soft bell notes a fifth apart, a quarter of a second in all: the turn has come back.
Samples Turn() {
    Samples out = Silence(0.32);
    MixInto(out, Bell(880.0, 0.2), 0.0, 0.8);
    MixInto(out, Bell(1318.51, 0.22), 0.09, 1.0);
    Ramp(out, 0.0, 0.06);
    Normalize(out, kPeak * 0.6);
    return out;
}

void PutLe(std::ofstream& f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool WriteWav(const std::string& path, const Samples& s) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    PutLe(f, 36 + dataBytes, 4);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    PutLe(f, 16, 4);         // fmt chunk size
    PutLe(f, 1, 2);          // PCM
    PutLe(f, 1, 2);          // mono
    PutLe(f, kRate, 4);      // sample rate
    PutLe(f, kRate * 2, 4);  // byte rate
    PutLe(f, 2, 2);          // block align
    PutLe(f, 16, 2);         // bits per sample
    f.write("data", 4);
    PutLe(f, dataBytes, 4);
    for (double v : s) {
        const double clamped = std::clamp(v, -1.0, 1.0);
        const auto sample = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        PutLe(f, static_cast<std::uint16_t>(sample), 2);
    }
    f.close();
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sounds <output directory>\n";
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const struct {
        const char* name;
        Samples samples;
    } sounds[] = {
        {"rolldice.wav", RollDice()},
        {"select.wav", Blip(1100.0, 1500.0, 0.07)},
        {"unselect.wav", Blip(800.0, 560.0, 0.08)},
        {"highscore.wav", HighScore()},
        {"yahtzee.wav", Yahtzee()},
        {"turn.wav", Turn()},
    };
    for (const auto& sound : sounds) {
        const std::string path = dir + sound.name;
        if (!WriteWav(path, sound.samples)) {
            std::perror(path.c_str());
            return 1;
        }
        std::cout << path << ": " << sound.samples.size() << " samples\n";
    }
    return 0;
}
