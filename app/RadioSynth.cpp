#include "app/RadioSynth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace RadioSynth {

namespace {

constexpr double kTau = 6.283185307179586;

// One piece: a loop of chords (semitones above the key's root, minor or major triads), a tempo, and the
// colours of its parts. Everything else follows from the seed.
struct Score {
  double bpm;
  int root;  // MIDI note of the key
  std::vector<int> chords;
  std::vector<bool> minor;
  int bars;
  double leadBrightness;  // 0 soft .. 1 buzzing
  double drive;           // drums and bass weight
  bool fourOnTheFloor;
  std::uint32_t seed;
};

double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
double saw(double phase) { return 2.0 * (phase - std::floor(phase + 0.5)); }
double square(double phase) { return phase - std::floor(phase) < 0.5 ? 1.0 : -1.0; }
double triangle(double phase) { return 2.0 * std::fabs(saw(phase)) - 1.0; }

std::shared_ptr<engine::AudioClip> render(const std::string& name, const Score& s) {
  const double beat = 60.0 / s.bpm;
  const double bar = 4 * beat;
  const double seconds = s.bars * bar + 1.0;  // a tail for the last notes
  const int frames = static_cast<int>(seconds * kRate);
  std::vector<double> out(static_cast<std::size_t>(frames), 0.0);
  engine::Random random(s.seed);

  // The lead's pattern: one step per sixteenth, an index into the chord's notes or a rest (-1).
  std::vector<int> pattern(16);
  for (int& p : pattern) p = random.value() < 0.25f ? -1 : random.range(0, 4);
  // The noise of the drums, made once.
  std::vector<double> noise(static_cast<std::size_t>(kRate / 2));
  for (double& n : noise) n = random.range(-1.0f, 1.0f);

  auto add = [&](double start, double length, auto&& voice) {
    const int from = std::max(0, static_cast<int>(start * kRate));
    const int to = std::min(frames, static_cast<int>((start + length) * kRate));
    for (int i = from; i < to; ++i) out[static_cast<std::size_t>(i)] += voice(i / static_cast<double>(kRate) - start);
  };

  const std::size_t loop = s.chords.size();
  for (int b = 0; b < s.bars; ++b) {
    const double t0 = b * bar;
    const std::size_t c = static_cast<std::size_t>(b) % loop;
    const int chordRoot = s.root + s.chords[c];
    const int third = s.minor[c] ? 3 : 4;
    const int notes[4] = {chordRoot, chordRoot + third, chordRoot + 7, chordRoot + 12};
    const bool intro = b == 0;
    const bool outro = b == s.bars - 1;

    // Pad: the triad on three detuned triangles, swelling over the bar.
    for (int k = 0; k < 3; ++k) {
      const double hz = noteHz(notes[k]);
      add(t0, bar + 0.2, [&](double t) {
        const double env = std::min(1.0, t / 0.4) * std::exp(-t * 0.35);
        return 0.06 * env * (triangle(hz * t) + triangle(hz * 1.004 * t));
      });
    }
    // Bass: the root an octave and a half below, on the eighths.
    for (int e = 0; e < 8 && !intro; ++e) {
      const double hz = noteHz(chordRoot - 24 + (e == 7 ? 7 : 0));
      add(t0 + e * beat / 2, beat / 2, [&](double t) {
        const double env = std::exp(-t * 6.0) * std::min(1.0, t / 0.005);
        return 0.22 * s.drive * env * (0.6 * saw(hz * t) + 0.4 * std::sin(kTau * hz * t));
      });
    }
    // Drums: the kick (a falling sine), the snare (noise) on two and four, closed hats on the eighths.
    for (int q = 0; q < 4 && !intro; ++q) {
      if (s.fourOnTheFloor || q % 2 == 0)
        add(t0 + q * beat, 0.3, [&](double t) {
          const double hz = 45.0 + 90.0 * std::exp(-t * 30.0);
          return 0.5 * s.drive * std::exp(-t * 9.0) * std::sin(kTau * hz * t);
        });
      if (q % 2 == 1)
        add(t0 + q * beat, 0.2, [&](double t) {
          const auto i = static_cast<std::size_t>(t * kRate) % noise.size();
          return 0.22 * s.drive * std::exp(-t * 20.0) * noise[i];
        });
    }
    for (int e = 0; e < 8 && !intro && !outro; ++e)
      add(t0 + e * beat / 2, 0.05, [&](double t) {
        const auto i = (static_cast<std::size_t>(t * kRate) * 7 + 101) % noise.size();
        const auto j = (i + 1) % noise.size();
        return 0.06 * std::exp(-t * 70.0) * (noise[i] - noise[j]);  // a difference: only the highs
      });
    // Lead: the seeded pattern over the chord, an octave up, from the third bar.
    if (b >= 2 && !outro)
      for (int step = 0; step < 16; ++step) {
        if (pattern[static_cast<std::size_t>(step)] < 0) continue;
        const double hz = noteHz(notes[pattern[static_cast<std::size_t>(step)]] + 12);
        add(t0 + step * beat / 4, beat / 4 * 1.5, [&](double t) {
          const double env = std::exp(-t * 9.0) * std::min(1.0, t / 0.004);
          const double tone = (1 - s.leadBrightness) * triangle(hz * t) + s.leadBrightness * square(hz * t) * 0.5;
          return 0.11 * env * tone;
        });
      }
  }

  // Fade in and out, then bring the peak to 0.8.
  double peak = 1e-9;
  for (int i = 0; i < frames; ++i) {
    const double t = i / static_cast<double>(kRate);
    const double fade = std::min({1.0, t / 0.3, (seconds - t) / 1.2});
    out[static_cast<std::size_t>(i)] *= std::max(0.0, fade);
    peak = std::max(peak, std::fabs(out[static_cast<std::size_t>(i)]));
  }
  auto clip = engine::AudioClip::create(name, frames, 1, kRate);
  std::vector<float> samples(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) samples[i] = static_cast<float>(out[i] * 0.8 / peak);
  clip->setData(samples, 0);
  return clip;
}

const std::vector<Score>& radioScores() {
  static const std::vector<Score> scores{
      // Apex: the tutorial's, bright and quick.
      {128, 57, {0, 8, 3, 10}, {true, false, false, false}, 12, 0.7, 1.0, true, 0xA9E7u},
      // Night Drive: slow, minor, soft lead.
      {96, 62, {0, 5, 8, 7}, {true, true, false, false}, 8, 0.2, 0.8, false, 0x0D21u},
      // Burnout: fast and buzzing.
      {150, 52, {0, 10, 8, 10}, {true, false, false, false}, 14, 1.0, 1.2, true, 0xB0B0u},
      // Open Road: major, easy going.
      {112, 55, {0, 7, 9, 5}, {false, false, true, false}, 10, 0.45, 0.9, false, 0x0DADu},
  };
  return scores;
}

const std::vector<Score>& ownScores() {
  static const std::vector<Score> scores{
      {120, 60, {0, 9}, {false, true}, 4, 0.5, 0.9, true, 0x0001u},
      {90, 64, {0, 5}, {true, true}, 3, 0.3, 0.7, false, 0x0002u},
  };
  return scores;
}

bool writeAll(const std::string& folder, const std::vector<Piece>& pieces,
              std::shared_ptr<engine::AudioClip> (*make)(std::size_t), engine::AudioType type, double quality) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  bool ok = true;
  for (std::size_t i = 0; i < pieces.size(); ++i) ok = make(i)->save(folder + "/" + pieces[i].file, type, quality) && ok;
  return ok;
}

}  // namespace

const std::vector<Piece>& RadioPieces() {
  static const std::vector<Piece> pieces{
      {"apex.ogg", "Apex"}, {"night_drive.ogg", "Night Drive"}, {"burnout.ogg", "Burnout"}, {"open_road.ogg", "Open Road"}};
  return pieces;
}

const std::vector<Piece>& OwnPieces() {
  static const std::vector<Piece> pieces{{"Garage Demo.mp3", "Garage Demo"}, {"Late Lap.mp3", "Late Lap"}};
  return pieces;
}

std::shared_ptr<engine::AudioClip> Radio(std::size_t index) {
  return render(RadioPieces().at(index).title, radioScores().at(index));
}

std::shared_ptr<engine::AudioClip> Own(std::size_t index) { return render(OwnPieces().at(index).title, ownScores().at(index)); }

bool WriteRadio(const std::string& folder) { return writeAll(folder, RadioPieces(), &Radio, engine::AudioType::Ogg, 0.0); }

bool WriteOwn(const std::string& folder) { return writeAll(folder, OwnPieces(), &Own, engine::AudioType::Mpeg, 0.3); }

int Main(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "--radio") return WriteRadio(args[1]) ? 0 : 1;
  if (args.size() == 2 && args[0] == "--own") return WriteOwn(args[1]) ? 0 : 1;
  std::cerr << "usage: radiosynth --radio FOLDER | --own FOLDER\n";
  return 2;
}

}  // namespace RadioSynth
