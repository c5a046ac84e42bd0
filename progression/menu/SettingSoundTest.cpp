/*
 * Checks the way from a stored or moved volume to the mixer level, the percent text and the value
 * stored again. The fixture gives the component a fresh mixer, three sliders and three texts. The
 * tables set one key, run Init and compare; the last test moves the sliders instead.
 */
#include "progression/menu/SettingSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::GameObject;
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

class SettingSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Store and main mixer are both global, so each test starts them anew.
    store().deleteAll();
    engine::AudioMixer::setMain(engine::AudioMixer::create("TestMixer"));
    auto& go = GameObject::create("Sound");
    sound = &go.addComponent<SettingSound>();
    for (int i = 0; i < 3; ++i) {
      sound->_sliders[i] = &GameObject::createChild(go, "Slider").addComponent<engine::Slider>();
      sound->_percents[i] = &GameObject::createChild(go, "Percent").addComponent<engine::Text>();
    }
  }
  void TearDown() override { engine::AudioMixer::setMain(nullptr); }
  static float level(const char* parameter) {
    // A number no case expects, which shows up if the mixer leaves v unwritten.
    float v = 12345;
    engine::AudioMixer::main()->getFloat(parameter, v);
    return v;
  }
  engine::Engine engine;
  SettingSound* sound = nullptr;
};

// What each stored volume gives the mixer: never minus infinity or NaN, silence at -80 dB.
TEST_F(SettingSoundTest, StoredVolumesGiveFiniteLevels) {
  struct Case {
    const char* what;
    const char* key;
    const char* parameter;
    int slider;
    std::optional<float> stored;  // nothing: not stored
    float db;
    const char* percent;
  };
  const float nan = std::nanf("");
  // 20 x log10(1e-6) is -120 dB, which is raised to -80. For music, 33.333 x log10(0.01) is about
  // -66.7 dB, and that already counts as silence.
  const Case cases[] = {
      {"master not stored is full", "s_master", "Master", 0, std::nullopt, 0, "100%"},
      {"master 0", "s_master", "Master", 0, 0.0f, -80, "0%"},
      {"master tiny (-120 dB)", "s_master", "Master", 0, 1e-6f, -80, "0%"},
      {"master half", "s_master", "Master", 0, 0.5f, 20 * std::log10(0.5f), "50%"},
      {"master negative", "s_master", "Master", 0, -0.5f, -80, "0%"},
      {"master NaN", "s_master", "Master", 0, nan, -80, "0%"},
      {"effects 0", "s_effects", "Effects", 2, 0.0f, -80, "0%"},
      {"effects 1", "s_effects", "Effects", 2, 1.0f, 0, "100%"},
      {"effects infinite", "s_effects", "Effects", 2, INFINITY, -80, "0%"},
      {"music not stored is the default half", "s_music", "Music", 1, std::nullopt, 33.333f * std::log10(0.5f), "50%"},
      {"music 0.01 is under the silence line", "s_music", "Music", 1, 0.01f, -80, "1%"},
      {"music 0.5 is about -10 dB", "s_music", "Music", 1, 0.5f, 33.333f * std::log10(0.5f), "50%"},
      {"music NaN", "s_music", "Music", 1, nan, -80, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sliders still hold the case before, but that doesn't matter: Init sets all three volumes
    // from what is stored now.
    store().deleteAll();
    if (c.stored) store().setFloat(c.key, *c.stored);
    sound->Init();
    EXPECT_FLOAT_EQ(level(c.parameter), c.db);
    EXPECT_EQ(sound->_percents[c.slider].get()->text, c.percent);
    // NaN as the fallback makes a missing key fail as well.
    EXPECT_TRUE(std::isfinite(store().getFloat(c.key, nan))) << "what is stored again is a number";
  }
}

// A volume kept as another kind: a whole number still says how loud, a text is silence.
TEST_F(SettingSoundTest, AVolumeStoredAsAnotherKind) {
  // With asText null the integer is stored, otherwise the text.
  struct Case { const char* what; int asInt; const char* asText; float db; float stored; };
  const Case cases[] = {
      {"a text", 0, "loud", -80, 0},
      {"the integer 1", 1, nullptr, 0, 1},
      {"the integer 0", 0, nullptr, -80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().deleteAll();
    if (c.asText) store().setString("s_master", c.asText);
    else store().setInt("s_master", c.asInt);
    sound->Init();
    EXPECT_FLOAT_EQ(level("Master"), c.db);
    // No case expects the fallback 5, so a volume that wasn't stored can't pass.
    EXPECT_FLOAT_EQ(store().getFloat("s_master", 5), c.stored) << "stored again as a float";
  }
}

TEST_F(SettingSoundTest, SlidersSetTheirLevelAndStoreTheirVolume) {
  sound->Init();
  // Each setValue runs the listener bound in Init, and so the matching setter: 0.25 gives the
  // master about -12 dB.
  sound->_sliders[0].get()->setValue(0.25f);
  // 33.333 x log10(0.015) is about -60.8 dB, while 0.01 in the table above is silent: the line
  // lies between the two.
  sound->_sliders[1].get()->setValue(0.015f);
  sound->_sliders[2].get()->setValue(0.0f);
  EXPECT_FLOAT_EQ(level("Master"), 20 * std::log10(0.25f));
  EXPECT_FLOAT_EQ(store().getFloat("s_master"), 0.25f);
  EXPECT_EQ(sound->_percents[0].get()->text, "25%");
  EXPECT_NEAR(level("Music"), -60.8f, 0.1f) << "the quietest music that is not silence";
  EXPECT_FLOAT_EQ(store().getFloat("s_music"), 0.015f);
  EXPECT_FLOAT_EQ(level("Effects"), -80);
}

}  // namespace
