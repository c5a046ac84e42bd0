/*
 * Plays synthetic tones through the mixing core with no audio device and judges the result by its
 * RMS level, its loudest frequency and the core's resync count. In the fixture, play() alternates
 * one engine frame, which submits the current mix to the core, with one render of the same length,
 * so both clocks move together. Tests that fill a MixFrame by hand skip the engine and call
 * submit() and render() directly. The last two tests use no core and check mixer parameters and
 * one-shot bookkeeping alone.
 */
#include "engine/audio/AudioMixCore.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;
constexpr int kFrame = kRate / 50;  // output frames per engine frame of 0.02 s

// A sine has an RMS of its amplitude over the square root of two, so the default 0.5 reads as
// about 0.354 in the tests. The frequencies used complete whole cycles within the clip's length,
// so a looping tone joins its own start without a click.
std::shared_ptr<AudioClip> tone(float hz, int rate = kRate, float seconds = 1.0f, float amplitude = 0.5f,
                                int channels = 1) {
  const int frames = static_cast<int>(rate * seconds);
  std::vector<float> data(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      data[static_cast<std::size_t>(i) * channels + c] =
          amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
  return std::make_shared<AudioClip>("tone", channels, rate, std::move(data), AudioType::Unknown);
}

// Samples before from are left out, which lets a test skip the blocks in which a gain or voice is
// still changing. A start at or past the end gives 0 instead of dividing by zero.
float rms(const std::vector<float>& s, std::size_t from = 0) {
  double sum = 0;
  for (std::size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
  return s.size() > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - from))) : 0.0f;
}

// The loudest frequency of the last n samples (n a power of two; bins of 48000 / n Hz).
float peakHz(const std::vector<float>& s, std::size_t n = 8192) {
  EXPECT_GE(s.size(), n);
  // EXPECT_GE only records the failure, so the return is needed to keep the iterator below from
  // reaching before the start of the vector.
  if (s.size() < n) return 0;
  std::vector<float> block(s.end() - static_cast<long>(n), s.end());
  std::vector<float> spectrum(n / 2);
  computeSpectrum(block, FftWindow::BlackmanHarris, spectrum);
  // The index of the strongest bin becomes hertz by the bin width: with 8192 samples, 440 Hz peaks
  // in bin 75, which reads back as about 439.5 Hz.
  const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
  return static_cast<float>(peak) * kRate / static_cast<float>(n);
}

// An engine whose audio goes to a mono core at 48 kHz; each engine frame renders 0.02 s of it.
struct MixTest : ::testing::Test {
  Engine engine;
  std::shared_ptr<AudioMixer> mixer = AudioMixer::create("MainMixer");
  std::shared_ptr<AudioMixCore> core = std::make_shared<AudioMixCore>(kRate, 1);

  void SetUp() override {
    // The replacement mixer has only Master and no game layout, so a source without an output
    // group plays into Master unless the test changes that.
    AudioMixer::setMain(mixer);
    AudioModule::setOutput(core);
  }
  void TearDown() override {
    // Output and main mixer are process-wide, so both are cleared or the next test would inherit
    // this one's. The engine member is destroyed after this and then finds no output to submit to.
    AudioModule::setOutput(nullptr);
    AudioMixer::setMain(nullptr);
  }

  // The clip must be set before play(), which does nothing without one. The reference is good only
  // until the source's game object is destroyed.
  AudioSource& source(const std::shared_ptr<AudioClip>& clip, bool loop = true) {
    auto& s = GameObject::create("speaker").addComponent<AudioSource>();
    s.loop = loop;
    s.setClip(clip);
    s.play();
    return s;
  }

  // The engine frame comes first because it submits the mix that render() then turns into sound.
  // Each pass moves both sides by 960 output frames; another block size would let the positions
  // drift apart and disturb the resync counts.
  std::vector<float> play(int frames) {
    std::vector<float> out;
    std::vector<float> block(kFrame);
    for (int i = 0; i < frames; ++i) {
      engine.runFrame();
      core->render(block.data(), kFrame);
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }
};

}  // namespace

TEST_F(MixTest, PitchAndClipRateAreResampled) {
  // The heard pitch is the tone's frequency times the pitch, whatever the clip's rate. The 22050
  // Hz clip at pitch 2, for example, moves 22050 * 2 / 48000, about 0.92 clip frames, per output
  // frame and sounds at 880 Hz.
  struct Case {
    int clipRate;
    float pitch;
    float heardHz;
  } cases[] = {{kRate, 1, 440}, {kRate, 2, 880}, {22050, 1, 440}, {22050, 2, 880}, {44100, 0.5f, 220}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clipRate << " Hz clip at pitch " << c.pitch);
    auto& s = source(tone(440, c.clipRate));
    s.setPitch(c.pitch);
    // Twenty frames give 19200 samples, enough for the 8192 that peakHz() takes from the end.
    const auto out = play(20);
    EXPECT_NEAR(peakHz(out), c.heardHz, 6.0f);  // one bin is 5.9 Hz
    EXPECT_NEAR(rms(out, kFrame), 0.5f / std::sqrt(2.0f), 0.01f);  // interpolation keeps the level
    GameObject::destroy(s.gameObject());
    // Lets the destroyed source fade out, so that it does not sound in the next case.
    play(2);
  }
}

TEST_F(MixTest, GroupLevelsComeFromBoundParameters) {
  auto music = mixer->addGroup("Music");
  auto effects = mixer->addGroup("Effects");
  // Parameters are exposed before they are bound, since binding an unknown name is refused.
  mixer->exposeParameter("Master", 0);
  mixer->exposeParameter("Effects", 0);
  ASSERT_TRUE(mixer->bindParameter("Master", mixer->master(), MixerTarget::Level));
  ASSERT_TRUE(mixer->bindParameter("Effects", effects, MixerTarget::Level));
  auto& fx = source(tone(300));
  fx.outputGroup = effects;
  // The level at 0 dB everywhere is the reference that the cases below are divided by.
  const float full = rms(play(10), kFrame);
  ASSERT_NEAR(full, 0.5f / std::sqrt(2.0f), 0.01f);

  // Gains multiply down the group path: -6 dB is a factor of 0.501, and -6 dB on both Master and
  // Effects gives 0.501 * 0.501 = 0.251. A level of -80 dB or lower, minus infinity included, is a
  // gain of exactly 0.
  struct Case {
    float masterDb, effectsDb, ratio;
  } cases[] = {
      {0, -6, 0.501f}, {-6, 0, 0.501f}, {-6, -6, 0.251f}, {0, -80, 0}, {-INFINITY, 0, 0}, {0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Master " << c.masterDb << " dB, Effects " << c.effectsDb << " dB");
    mixer->setFloat("Master", c.masterDb);
    mixer->setFloat("Effects", c.effectsDb);
    // The first of the five blocks, where the level moves from the previous case's value, is left
    // out of the measurement.
    const auto out = play(5);
    EXPECT_NEAR(rms(out, kFrame) / full, c.ratio, 0.005f);
  }
  // Another group's level leaves this one alone.
  mixer->exposeParameter("Music", 0);
  mixer->bindParameter("Music", music, MixerTarget::Level);
  mixer->setFloat("Music", -80);
  EXPECT_NEAR(rms(play(5), kFrame) / full, 1.0f, 0.005f);
}

TEST_F(MixTest, TheGameLayoutPutsUnroutedSourcesInEffectsAndBindsItsFourParameters) {
  // Music is exposed and set before the layout is made, to show that the layout adds only what is
  // missing and does not reset what it finds.
  mixer->exposeParameter("Music", 0);
  mixer->setFloat("Music", -12);
  mixer->bindGameLayout();
  float kept = 0;
  ASSERT_TRUE(mixer->getFloat("Music", kept));
  EXPECT_FLOAT_EQ(kept, -12) << "a value set before the layout stays";
  mixer->setFloat("Music", 0);
  ASSERT_TRUE(mixer->findGroup("Music") && mixer->findGroup("Effects"));
  EXPECT_EQ(mixer->defaultOutput(), mixer->findGroup("Effects"));
  float cutoff = 0;
  ASSERT_TRUE(mixer->getFloat("MasterCutoff", cutoff));
  EXPECT_FLOAT_EQ(cutoff, 22000);

  auto& sfx = source(tone(300));  // no group of its own
  const float full = rms(play(10), kFrame);
  ASSERT_GT(full, 0.3f);
  // The source plays through Effects, so silencing Music leaves the ratio at 1, silencing Effects
  // gives 0 and Master at -6 dB halves it to 0.501.
  struct Case {
    const char* parameter;
    float db, ratio;
  } cases[] = {{"Music", -80, 1}, {"Effects", -80, 0}, {"Master", -6, 0.501f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    mixer->setFloat(c.parameter, c.db);
    EXPECT_NEAR(rms(play(5), kFrame) / full, c.ratio, 0.005f);
    // Back to 0 dB, or this case's level would carry over into the next ratio.
    mixer->setFloat(c.parameter, 0);
  }
  sfx.outputGroup = mixer->findGroup("Music");
  // Effects stays silent from here on, so the sound measured next can only come through Music.
  mixer->setFloat("Effects", -80);
  EXPECT_NEAR(rms(play(5), kFrame) / full, 1, 0.005f) << "the music is not an effect";
  mixer->setFloat("Music", -80);
  EXPECT_NEAR(rms(play(5), kFrame) / full, 0, 0.005f);
}

TEST_F(MixTest, CutoffMufflesHighsAndKeepsLows) {
  mixer->exposeParameter("MasterCutoff", 22000);
  ASSERT_TRUE(mixer->bindParameter("MasterCutoff", mixer->master(), MixerTarget::Cutoff));
  auto& high = source(tone(8000));
  const float open = rms(play(10), kFrame);
  EXPECT_NEAR(open, 0.5f / std::sqrt(2.0f), 0.01f);  // 22000 Hz leaves the mix as it is
  mixer->setFloat("MasterCutoff", 1000);
  play(2);  // the sweep down and the filter settling
  const float muffled = rms(play(10));
  // From 1000 to 8000 Hz is three doublings, so a 12 dB per octave slope gives roughly 36 dB of
  // loss. The limit of -24 dB leaves room for the filter's real curve and for what is left of the
  // settling.
  EXPECT_LE(20 * std::log10(muffled / open), -24.0f);  // 12 dB/octave, three octaves up

  // The high tone has to go before the low one is measured. Two blocks are skipped below to cover
  // its fade and the new tone's start.
  GameObject::destroy(high.gameObject());
  auto& low = source(tone(250));
  EXPECT_NEAR(rms(play(10), 2 * kFrame), 0.5f / std::sqrt(2.0f), 0.01f);  // well under the cut-off: barely touched
  // The muffle tweened away on unscaled time, as the pause menu does: the highs are back.
  Time::setTimeScale(0);
  // The tween runs on unscaled time by default, so it moves although the time scale is 0. Its 0.4
  // s take 20 engine frames, and the 25 played leave a margin.
  mixer->tweenFloat("MasterCutoff", 22000, 0.4f);
  play(25);
  Time::setTimeScale(1);
  GameObject::destroy(low.gameObject());
  source(tone(8000));
  EXPECT_NEAR(rms(play(10), 2 * kFrame), open, 0.01f);
}

TEST_F(MixTest, ADestroyedSourceFadesOutWhileItsClipIsHeld) {
  auto clip = tone(440);
  auto& s = source(clip);
  play(5);
  GameObject::destroy(s.gameObject());
  clip.reset();  // the core's frame still holds it
  std::vector<float> block(kFrame);
  // This engine frame submits a mix without the destroyed source, which is what makes the core
  // fade the voice in the next render.
  engine.runFrame();
  core->render(block.data(), kFrame);
  EXPECT_GT(rms(block), 0.0f);                  // this block fades out...
  EXPECT_LT(rms(block), 0.5f / std::sqrt(2.0f));  // ...instead of stopping dead
  // The comparison is exact because samples that are all zero give an RMS of exactly 0, so even a
  // faint remainder of the voice would fail.
  EXPECT_EQ(rms(play(3)), 0.0f);
}

TEST(AudioModuleTest, TheEngineGoingSilencesItsSound) {
  auto core = std::make_shared<AudioMixCore>(kRate, 1);
  AudioModule::setOutput(core);
  std::vector<float> block(kFrame);
  {
    // The engine lives in an inner scope so that it is destroyed while the core is still the
    // output. Its audio module then submits an empty mix, and the core has no voice left to play.
    Engine engine;
    auto& s = GameObject::create("radio").addComponent<AudioSource>();
    s.loop = true;
    s.setClip(tone(440));
    s.play();
    engine.runFrame();
    core->render(block.data(), kFrame);
    EXPECT_NEAR(rms(block), 0.5f / std::sqrt(2.0f), 0.01f);
  }
  core->render(block.data(), kFrame);  // the fade
  core->render(block.data(), kFrame);
  EXPECT_EQ(rms(block), 0.0f);
  AudioModule::setOutput(nullptr);
}

TEST_F(MixTest, PositionsFollowTheEngineAndResyncPastFiftyMilliseconds) {
  // The clip is 24000 frames long and does not loop, so the jumps below and the run to its end can
  // be counted in frames.
  auto& s = source(tone(440, kRate, 0.5f), false);
  play(10);
  EXPECT_EQ(core->resyncs(), 0u);  // in step: the engine's clock and the device's agree
  // The engine moves the position: 30 ms is left to run out, 100 ms is heard at once.
  s.setTimeSamples(s.timeSamples() + kRate * 3 / 100);
  // 30 ms is 1440 frames, under the 50 ms limit, so the core keeps its own position and counts no
  // resync. The 4800-frame jump after it is over the limit and counts one.
  play(1);
  EXPECT_EQ(core->resyncs(), 0u);
  s.setTimeSamples(s.timeSamples() + kRate / 10);
  play(1);
  EXPECT_EQ(core->resyncs(), 1u);
  // A clip that ends is silent at once (the engine stops it), a looping one wraps seamlessly.
  const auto tail = play(15);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(rms(std::vector<float>(tail.end() - kFrame, tail.end())), 0.0f);
  s.loop = true;
  s.play();
  // 38400 frames pass the end of the 24000-frame clip once. The unchanged resync count shows that
  // the wrap is not taken for a jump.
  const auto looped = play(40);  // 0.8 s over a 0.5 s clip
  EXPECT_EQ(core->resyncs(), 1u);
  EXPECT_NEAR(rms(looped, kFrame), 0.5f / std::sqrt(2.0f), 0.01f);
  // A negative pitch holds the position, silently.
  s.setPitch(-1);
  // One block for the voice to fade; the three measured after it must be exactly silent.
  play(1);
  EXPECT_EQ(rms(play(3)), 0.0f);
}

TEST_F(MixTest, OneShotsPauseMuteAndTheMutedDevice) {
  auto& s = source(tone(440));
  s.stop();
  // The one-shot's scale of 0.5 times the tone's amplitude of 0.5 gives the peak of 0.25 expected
  // below. At 0.1 s it lasts five engine frames.
  s.playOneShot(tone(1000, kRate, 0.1f), 0.5f);
  auto out = play(3);
  EXPECT_NEAR(rms(out, kFrame), 0.25f / std::sqrt(2.0f), 0.01f);  // at its scale, over a stopped clip
  // Three blocks hold only 2880 samples, so a shorter transform is used. Its bins are about 23.4
  // Hz wide, hence the wider tolerance.
  EXPECT_NEAR(peakHz(out, 2048), 1000, 24.0f);
  play(4);
  EXPECT_TRUE(s.oneShots().empty());  // 0.1 s: ended
  EXPECT_EQ(rms(play(2)), 0.0f);

  s.play();
  play(2);
  s.pause();
  // Gives the paused voice one block to fade before exact silence is expected; muting the source
  // below gets the same.
  play(1);
  EXPECT_EQ(rms(play(2)), 0.0f);
  s.unPause();
  EXPECT_GT(rms(play(2)), 0.3f);
  s.mute = true;
  play(1);
  EXPECT_EQ(rms(play(2)), 0.0f);
  s.mute = false;
  core->setMuted(true);  // the minimised window
  // No settling block here: muting the core has to silence the very first block.
  EXPECT_EQ(rms(play(5)), 0.0f);
  core->setMuted(false);
  EXPECT_GT(rms(play(2), kFrame), 0.3f);
  EXPECT_EQ(core->resyncs(), 0u);  // muted voices kept their place
}

TEST(AudioMixCoreTest, DamagedValuesNeverReachTheOutput) {
  AudioMixCore core(kRate, 2);
  // NaN and infinities sit between ordinary samples, so the clip itself carries the damage,
  // besides the fields of the groups and voices below.
  auto bad = std::make_shared<AudioClip>("bad", 1, kRate, std::vector<float>{0.5f, NAN, INFINITY, -INFINITY, 0.5f},
                                         AudioType::Unknown);
  auto good = tone(440, kRate, 1.0f, 0.5f, 2);
  MixFrame frame;
  // Ordinary entries stand beside damaged ones: infinity, NaN and negative numbers in the fields,
  // a null clip, and a 9 where only three groups are given.
  frame.groups = {{1, -1, 1, 1000}, {2, 0, INFINITY, 0}, {3, 7, NAN, -5}};
  frame.voices = {{2, good, 0, 1, 1, true, 2}, {1, bad, 0, 1, 1, true, 0}, {3, good, 0, 1, 1, true, 9},
                  {4, nullptr, 0, 1, 1, true, 0}, {5, good, -3, 1, NAN, true, 1}};
  core.submit(frame);
  std::vector<float> out(2 * 1024);
  core.render(out.data(), 1024);
  // NaN fails both comparisons, so this one test catches it along with samples that are too large.
  // ASSERT stops at the first bad sample instead of reporting up to 2048 of them.
  for (float v : out) ASSERT_TRUE(v >= -1 && v <= 1);
  // Without the damaged clip the filtered group is heard again.
  frame.voices = {{2, good, 0, 1, 1, true, 0}};
  core.submit(frame);
  // Only the last of the four blocks is kept in out, which gives the filter time to settle before
  // the peak is taken.
  for (int i = 0; i < 4; ++i) core.render(out.data(), 1024);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.5f, 0.05f);  // 440 Hz is under the 1000 Hz cut-off
}

TEST(AudioMixCoreTest, ChannelsMapMonoToAllAndStereoSideBySide) {
  // Constant samples make the result independent of the play position, so only the channel mapping
  // can change it.
  std::vector<float> lr(2 * 4800);
  for (std::size_t i = 0; i < lr.size(); i += 2) {
    lr[i] = 0.25f;
    lr[i + 1] = -0.75f;
  }
  auto stereo = std::make_shared<AudioClip>("lr", 2, kRate, lr, AudioType::Unknown);
  auto mono = std::make_shared<AudioClip>("m", 1, kRate, std::vector<float>(4800, 0.5f), AudioType::Unknown);
  // Stereo to mono is the average, (0.25 - 0.75) / 2 = -0.25, and a mono clip goes to both sides
  // at full level, not halved.
  struct Case {
    int outChannels;
    std::shared_ptr<AudioClip> clip;
    std::vector<float> expected;
  } cases[] = {{2, stereo, {0.25f, -0.75f}}, {1, stereo, {-0.25f}}, {2, mono, {0.5f, 0.5f}}, {1, mono, {0.5f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip->channels() << " channels to " << c.outChannels);
    AudioMixCore core(kRate, c.outChannels);
    MixFrame frame;
    frame.groups = {{1, -1, 1, 0}};
    frame.voices = {{1, c.clip, 100, 1, 1, true, 0}};
    core.submit(frame);
    std::vector<float> out(static_cast<std::size_t>(c.outChannels) * 256);
    core.render(out.data(), 256);
    // Frame 128 is in the middle of the block, away from the voice's start. Samples are
    // interleaved, so its first channel is at 128 times the channel count.
    for (int ch = 0; ch < c.outChannels; ++ch) EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(128 * c.outChannels + ch)], c.expected[static_cast<std::size_t>(ch)]);
  }
}

TEST(AudioMixerTest, BoundParametersDriveTheirGroup) {
  auto mixer = AudioMixer::create();
  auto other = AudioMixer::create();
  auto effects = mixer->addGroup("Effects");
  auto sub = mixer->addGroup("Engine", effects);
  mixer->exposeParameter("Effects", -3);
  mixer->exposeParameter("Cut", 22000);
  EXPECT_FALSE(mixer->bindParameter("Nothing", effects, MixerTarget::Level));
  EXPECT_FALSE(mixer->bindParameter("Effects", other->master(), MixerTarget::Level));
  EXPECT_FALSE(mixer->bindParameter("Effects", nullptr, MixerTarget::Level));
  // None of the three refused bindings may have touched the group.
  EXPECT_EQ(effects->levelDb(), 0);
  EXPECT_TRUE(mixer->bindParameter("Effects", effects, MixerTarget::Level));
  EXPECT_EQ(effects->levelDb(), -3);  // the value it has now
  mixer->setFloat("Effects", -12);
  EXPECT_EQ(effects->levelDb(), -12);
  // Clearing goes back to the default given when the parameter was exposed, -3, and not to 0 dB.
  mixer->clearFloat("Effects");
  EXPECT_EQ(effects->levelDb(), -3);
  EXPECT_TRUE(mixer->bindParameter("Cut", effects, MixerTarget::Cutoff));
  EXPECT_EQ(effects->cutoffHz(), 22000);
  // Bound again elsewhere: the group it leaves is plain again.
  EXPECT_TRUE(mixer->bindParameter("Effects", sub, MixerTarget::Level));
  EXPECT_EQ(effects->levelDb(), 0);
  EXPECT_EQ(sub->levelDb(), -3);
  // The cut-off is driven by a parameter of its own, so moving the level binding away leaves it
  // alone.
  EXPECT_EQ(effects->cutoffHz(), 22000);
  // A group outlives its mixer with its parents.
  mixer.reset();
  EXPECT_EQ(sub->path(), "Master/Effects/Engine");
}

TEST(AudioSourceTest, OneShotsAreVoicesOfTheirOwn) {
  Engine engine;
  auto& src = GameObject::create("horn").addComponent<AudioSource>();
  auto shot = AudioClip::create("beep", 4410, 1, 44100);  // 0.1 s
  src.setClip(AudioClip::create("loop", 44100, 1, 44100));
  src.playOneShot(shot, 0.5f);
  // A null clip is ignored and does not count as a one-shot.
  src.playOneShot(nullptr);
  ASSERT_EQ(src.oneShots().size(), 1u);
  EXPECT_EQ(src.oneShotCount(), 1);
  EXPECT_FALSE(src.isPlaying());  // a one-shot does not play the clip
  src.setPitch(0.5f);
  engine.runFrames(5);  // 0.1 s at half speed
  ASSERT_EQ(src.oneShots().size(), 1u);
  // Five frames of 0.02 s at 44100 Hz and half pitch are 0.1 * 44100 * 0.5 = 2205 clip frames.
  EXPECT_NEAR(src.oneShots()[0].position, 2205, 1);
  src.setPitch(1);
  // The other 2205 frames go by at 882 per engine frame, so the shot ends within the third.
  engine.runFrames(3);
  EXPECT_TRUE(src.oneShots().empty());  // ended
  // Pause holds them, another clip leaves them, stop and disable end them.
  src.play();
  src.playOneShot(shot);
  // Paused before any engine frame has run, so a held shot must still be at position 0.
  src.pause();
  engine.runFrames(3);
  EXPECT_EQ(src.oneShots()[0].position, 0);
  src.setClip(AudioClip::create("other", 100, 1, 44100));
  EXPECT_EQ(src.oneShots().size(), 1u);
  src.stop();
  EXPECT_TRUE(src.oneShots().empty());
  src.playOneShot(shot);
  src.setEnabled(false);
  EXPECT_TRUE(src.oneShots().empty());
  src.playOneShot(shot);  // a disabled source plays nothing
  EXPECT_TRUE(src.oneShots().empty());
}
