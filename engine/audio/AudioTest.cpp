#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

std::vector<float> sine(float hz, int rate, float seconds, int channels, float amplitude = 0.5f) {
  const int frames = static_cast<int>(rate * seconds);
  std::vector<float> out(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[static_cast<std::size_t>(i) * channels + c] = amplitude * std::sin(2 * 3.14159265f * hz * i / rate);
  return out;
}

// Writes a test file with libsndfile (which encodes WAV, OGG Vorbis and MP3 here).
std::string writeSound(const std::string& name, int format, int rate, int channels, const std::vector<float>& data) {
  auto dir = std::filesystem::temp_directory_path() / "engine_audio_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_TRUE(f) << sf_strerror(nullptr);
  if (!f) return path;
  sf_writef_float(f, data.data(), static_cast<sf_count_t>(data.size() / channels));
  sf_close(f);
  return path;
}

int peakBin(const std::vector<float>& s) {
  return static_cast<int>(std::max_element(s.begin(), s.end()) - s.begin());
}

}  // namespace

TEST(AudioClipTest, LoadsWavOggAndMp3) {
  const auto data = sine(440, 44100, 1.0f, 2);
  struct Case {
    const char* file;
    int format;
    AudioType type;
  } cases[] = {
      {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, AudioType::Wav},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, AudioType::Ogg},
      {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, AudioType::Mpeg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto clip = AudioClip::load("file://" + writeSound(c.file, c.format, 44100, 2, data));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->sourceType(), c.type);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_NEAR(clip->length(), 1.0f, 0.08f);  // MP3 adds encoder padding
    float peak = 0;
    for (float v : clip->data()) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.06f);

    // Written back in its own format, it reads the same.
    const std::string again = (std::filesystem::temp_directory_path() / "engine_audio_test" / ("again_" + std::string(c.file))).string();
    ASSERT_TRUE(clip->save(again, c.type));
    auto reread = AudioClip::load(again);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->sourceType(), c.type);
    EXPECT_EQ(reread->channels(), 2);
    EXPECT_NEAR(reread->length(), clip->length(), 0.08f);
  }
  EXPECT_FALSE(AudioClip::create("x", 10, 1, 8000)->save("/nonexistent/folder/x.wav", AudioType::Wav));
  EXPECT_FALSE(AudioClip::create("x", 10, 1, 8000)->save("/tmp/x.raw", AudioType::Unknown));
}

TEST(AudioClipTest, DamagedOrUnknownBytesGiveNoClip) {
  const auto wav = writeSound("cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, sine(440, 22050, 0.2f, 1));
  std::ifstream in(wav, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 30);
  EXPECT_FALSE(AudioClip::fromBytes(header, "cut"));
  EXPECT_FALSE(AudioClip::fromBytes({}, "empty"));
  EXPECT_FALSE(AudioClip::fromBytes({'h', 'e', 'l', 'l', 'o'}, "text"));
  EXPECT_FALSE(AudioClip::fromBytes(std::vector<std::uint8_t>(4000, 0xAB), "noise", AudioType::Mpeg));
  EXPECT_FALSE(AudioClip::load("/nonexistent/song.mp3"));
  EXPECT_TRUE(AudioClip::fromBytes(bytes, "whole"));
  // A header that claims two gigabytes of samples: memory follows what is really there.
  auto lying = bytes;
  for (std::size_t i = 12; i + 8 <= lying.size(); ++i)
    if (std::equal(lying.begin() + static_cast<long>(i), lying.begin() + static_cast<long>(i) + 4, "data")) {
      lying[i + 4] = lying[i + 5] = lying[i + 6] = 0xFF;
      lying[i + 7] = 0x7F;
      break;
    }
  auto clip = AudioClip::fromBytes(lying, "lying");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), static_cast<int>(22050 * 0.2f));
}

TEST(AudioSourceTest, PlaysOnUnscaledTimeEndsStopsAndLoops) {
  Engine engine;
  auto& src = GameObject::create("music").addComponent<AudioSource>();
  src.setClip(AudioClip::create("c", 44100 / 2, 1, 44100));  // 0.5 s
  EXPECT_FALSE(src.isPlaying());
  src.play();
  Time::setTimeScale(0);  // sound keeps going while the game is paused
  engine.runFrames(10);
  EXPECT_NEAR(src.time(), 0.2f, 1e-3f);
  src.setPitch(2);
  engine.runFrames(5);
  EXPECT_NEAR(src.time(), 0.4f, 1e-3f);
  engine.runFrames(3);
  EXPECT_FALSE(src.isPlaying());  // ended
  EXPECT_EQ(src.time(), 0);
  src.loop = true;
  src.play();
  engine.runFrames(15);  // 0.6 s of a 0.5 s clip
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.1f, 1e-3f);
  src.pause();
  engine.runFrames(5);
  EXPECT_NEAR(src.time(), 0.1f, 1e-3f);
  src.unPause();
  EXPECT_TRUE(src.isPlaying());
  // Disabling stops; enabling plays again from the start (play on awake).
  src.setEnabled(false);
  EXPECT_FALSE(src.isPlaying());
  src.setEnabled(true);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(src.time(), 0);
  // Another clip stops the source; the same one leaves it playing.
  engine.runFrames(5);
  src.setClip(src.clip());
  EXPECT_TRUE(src.isPlaying());
  src.setClip(AudioClip::create("other", 100, 1, 44100));
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.timeSamples(), 0);
  Time::setTimeScale(1);
}

TEST(AudioSourceTest, SpectrumOfA440HzSinePeaksInItsBand) {
  Engine engine;
  auto& src = GameObject::create("radio").addComponent<AudioSource>();
  src.setClip(std::make_shared<AudioClip>("sine", 1, 44100, sine(440, 44100, 2.0f, 1, 0.8f), AudioType::Unknown));
  std::vector<float> spectrum(512);
  src.getSpectrumData(spectrum, 0, FftWindow::BlackmanHarris);
  EXPECT_EQ(*std::max_element(spectrum.begin(), spectrum.end()), 0.0f);  // nothing plays yet
  src.play();
  engine.runFrames(10);
  src.getSpectrumData(spectrum, 0, FftWindow::BlackmanHarris);
  // 512 bins over 0..22050 Hz: 43.07 Hz each, so 440 Hz falls in bin 10.
  EXPECT_EQ(peakBin(spectrum), 10);
  EXPECT_NEAR(spectrum[10], 0.4f, 0.1f);  // about half the amplitude
  EXPECT_LT(spectrum[30], spectrum[10] * 0.01f);
  src.setVolume(0.5f);
  std::vector<float> quieter(512);
  src.getSpectrumData(quieter, 0, FftWindow::BlackmanHarris);
  EXPECT_NEAR(quieter[10], spectrum[10] * 0.5f, 1e-4f);
  std::vector<float> bad(500);
  src.getSpectrumData(bad, 0, FftWindow::Hanning);  // not a power of two: zeros
  EXPECT_EQ(*std::max_element(bad.begin(), bad.end()), 0.0f);
}

TEST(AudioMixerTest, ExposedParametersGetSetAndClear) {
  auto mixer = AudioMixer::create();
  mixer->exposeParameter("Master", 0);
  mixer->exposeParameter("MasterCutoff", 22000);
  float v = 1;
  EXPECT_TRUE(mixer->setFloat("Master", -10.03f));
  EXPECT_TRUE(mixer->getFloat("Master", v));
  EXPECT_FLOAT_EQ(v, -10.03f);
  EXPECT_TRUE(mixer->setFloat("Master", -INFINITY));  // a stored volume of 0
  EXPECT_EQ(AudioMixer::dbToLinear(-INFINITY), 0.0f);
  EXPECT_FALSE(mixer->setFloat("Nothing", 1));
  EXPECT_FALSE(mixer->getFloat("Nothing", v));
  EXPECT_TRUE(mixer->clearFloat("Master"));
  mixer->getFloat("Master", v);
  EXPECT_EQ(v, 0);
  auto effects = mixer->addGroup("Effects");
  EXPECT_EQ(effects->path(), "Master/Effects");
  EXPECT_EQ(mixer->findMatchingGroups("Effects").size(), 1u);
  EXPECT_FALSE(mixer->tweenFloat("Nothing", 1, 1).valid());
}

TEST(AudioMixerTest, UnscaledTweenRunsWhileTheTimeScaleIsZero) {
  Engine engine;
  auto mixer = AudioMixer::create();
  mixer->exposeParameter("MasterCutoff", 22000);
  mixer->exposeParameter("Effects", 0);
  Time::setTimeScale(0);
  auto cutoff = mixer->tweenFloat("MasterCutoff", 1000, 0.8f, true);
  mixer->tweenFloat("Effects", -80, 0.8f, false);  // on scaled time: frozen
  engine.runFrames(20);  // 0.4 s
  float v = 0, fx = 1;
  mixer->getFloat("MasterCutoff", v);
  EXPECT_LT(v, 22000);
  EXPECT_GT(v, 1000);
  engine.runFrames(25);
  mixer->getFloat("MasterCutoff", v);
  EXPECT_FLOAT_EQ(v, 1000);
  EXPECT_FALSE(cutoff.isActive());
  mixer->getFloat("Effects", fx);
  EXPECT_EQ(fx, 0);
  Time::setTimeScale(1);
  // A tween whose mixer is gone ends without touching it.
  auto t = mixer->tweenFloat("Effects", -80, 1.0f);
  mixer.reset();
  engine.runFrames(3);
  EXPECT_FALSE(t.isActive());
}

TEST(EngineSoundTest, RpmDrivesPitchAndTheLimiterBounces) {
  Engine engine;
  auto& go = GameObject::create("engine");
  auto& src = go.addComponent<AudioSource>();
  auto& synth = go.addComponent<EngineSoundSynth>();
  synth.maxRpm = 7560;
  synth.currentRpm = 800;
  synth.step(0.02f);
  EXPECT_FLOAT_EQ(synth.pitch(), synth.minPitch);
  synth.gasPedalPressed = true;
  synth.currentRpm = 9000;  // above the maximum
  float lowest = 1e9f, highest = 0;
  for (int i = 0; i < 20; ++i) {
    synth.step(0.02f);
    lowest = std::min(lowest, synth.outputRpm());
    highest = std::max(highest, synth.outputRpm());
  }
  EXPECT_TRUE(synth.limiting());
  EXPECT_FLOAT_EQ(highest, 7560);
  EXPECT_FLOAT_EQ(lowest, 7560 - synth.limiterRpmDrop);
  synth.rpmLimiterEnabled = false;
  synth.step(0.02f);
  EXPECT_FALSE(synth.limiting());
  EXPECT_FLOAT_EQ(synth.outputRpm(), 7560);
  EXPECT_FLOAT_EQ(src.pitch(), synth.maxPitch);
  const float pulling = synth.volume();
  synth.gasPedalPressed = false;
  synth.step(0.02f);
  EXPECT_LT(synth.volume(), pulling);
}
