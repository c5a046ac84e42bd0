// The sound card side: the window's start-up opens SDL's audio device, which plays the engine's mixing
// core; SDL's disk driver stands in for a sound card so what was heard can be read back.
#include "engine/window/AudioDevice.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/AudioMixCore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/window/WindowTestSupport.h"

using namespace engine;

namespace {

// Sets an environment variable for as long as it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

std::shared_ptr<AudioClip> tone(float hz, float amplitude) {
  const int rate = 48000;
  std::vector<float> data(rate);
  for (int i = 0; i < rate; ++i) data[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * i / rate);
  return std::make_shared<AudioClip>("tone", 1, rate, std::move(data), AudioType::Unknown);
}

class AudioDeviceTest : public engine::testing::WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    driver_.reset();
    file_.reset();
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  void openWith(const std::string& driver) {
    driver_ = std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", driver);
    file_ = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", path.string());
    WindowTest::SetUp();
  }
  void SetUp() override {}  // each test opens the window with its driver

  // Stereo frames the disk driver has written so far.
  std::size_t written() const {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  }
  // Frames run until the device has written `frames` more; false when it stops writing.
  bool runUntilWritten(std::size_t frames) {
    const std::size_t target = written() + frames;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (written() < target) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      frame();
      SDL_Delay(5);
    }
    return true;
  }
  // The left channel of the file's stereo frames [from, from + n).
  std::vector<float> left(std::size_t from, std::size_t n) const {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> stereo(2 * n);
    in.seekg(static_cast<std::streamoff>(from * 2 * sizeof(float)));
    in.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * sizeof(float)));
    EXPECT_TRUE(in) << "frames " << from << ".." << from + n << " are in the file";
    std::vector<float> mono(n);
    for (std::size_t i = 0; i < n; ++i) mono[i] = stereo[2 * i];
    return mono;
  }

  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("window-audio-" + std::to_string(::getpid()) + ".raw");

 private:
  std::unique_ptr<ScopedEnv> driver_, file_;
};

float rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

}  // namespace

TEST_F(AudioDeviceTest, OneRunThroughTheDiskDriverPlaysTheSourceUntilTheWindowIsMinimised) {
  openWith("disk");
  ASSERT_NE(window_, nullptr);
  AudioDevice* device = window_->audio();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->driver(), "disk");
  EXPECT_EQ(AudioModule::output(), device->core()) << "the attached engine's sound goes to the device";
  {
    // What is heard follows the mixer's parameters: they drive its groups.
    AudioMixer& mixer = *AudioMixer::main();
    ASSERT_TRUE(mixer.setFloat("Music", -20) && mixer.setFloat("MasterCutoff", 1000));
    EXPECT_FLOAT_EQ(mixer.findGroup("Music")->levelDb(), -20);
    EXPECT_FLOAT_EQ(mixer.master()->cutoffHz(), 1000);
    mixer.setFloat("Music", 0);
    mixer.setFloat("MasterCutoff", 22000);
  }
  const int rate = device->core()->rate();

  auto& source = GameObject::create("speaker").addComponent<AudioSource>();
  source.loop = true;
  source.setClip(tone(440, 0.5f));
  source.play();
  constexpr std::size_t kBlock = 8192;  // bins of rate / 8192 Hz
  ASSERT_TRUE(runUntilWritten(2 * kBlock + 2 * AudioDevice::kBufferFrames)) << "the device writes";
  const std::size_t playing = written();

  push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  frame();
  EXPECT_TRUE(device->muted()) << "a minimised window is silent";
  const std::size_t mutedAt = written();
  ASSERT_TRUE(runUntilWritten(kBlock + 2 * AudioDevice::kBufferFrames));

  // Closing the window closes the device, which has written all it played.
  const std::size_t end = written();
  window_.reset();

  // A block or two may be on its way to the file when a change is made: leave them out.
  const auto heard = left(playing - kBlock - AudioDevice::kBufferFrames, kBlock);
  std::vector<float> spectrum(kBlock / 2);
  computeSpectrum(heard, FftWindow::BlackmanHarris, spectrum);
  const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
  EXPECT_NEAR(static_cast<float>(peak) * rate / kBlock, 440.0f, 2.0f * rate / kBlock);
  EXPECT_GT(rms(heard), 0.25f) << "a sine of amplitude 0.5 has an RMS of 0.35";

  ASSERT_GT(end, mutedAt + kBlock);
  EXPECT_EQ(rms(left(end - kBlock, kBlock)), 0.0f) << "minimised: silence";
}

TEST_F(AudioDeviceTest, WithoutAnAudioDeviceTheWindowOpensWithOneWarningAndStaysSilent) {
  std::vector<std::string> warnings;
  const int id = Log::addReceiver([&](const std::string& m, const std::string&, LogLevel level) {
    if (level == LogLevel::Warning) warnings.push_back(m);
  });
  openWith("no-such-driver");
  Log::removeReceiver(id);
  ASSERT_NE(window_, nullptr) << "no sound is no reason to refuse the window";
  EXPECT_EQ(window_->audio(), nullptr);
  EXPECT_EQ(AudioModule::output(), nullptr) << "nothing is copied for a device that is not there";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no audio device"), std::string::npos) << warnings[0];

  auto& source = GameObject::create("speaker").addComponent<AudioSource>();
  source.loop = true;
  source.setClip(tone(440, 0.5f));
  source.play();
  frame();
  EXPECT_TRUE(source.isPlaying()) << "the game's sources go on in silence";
}
