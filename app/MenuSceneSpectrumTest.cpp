// The menu's music show as the menu scene builds it: the analyser on the music player's source, and
// the bars, the light and the particles following what plays.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDriver.h"
#include "progression/audio/PlayRandomClip.h"
#include "progression/audio/SpectrumKernel.h"

namespace {

class MenuSceneSpectrumTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(bootOfflineToMenu());
  }
};

// Two tones on bins 3 and 4 (k x 44100 / 1024 Hz): bands 2 and 3 of the ten, the light's and the
// particles' bins.
std::shared_ptr<engine::AudioClip> tones() {
  constexpr int rate = 44100;
  std::vector<float> data(rate * 2);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    data[i] = 0.3f * std::sin(2 * std::numbers::pi_v<float> * 3 * rate / 1024 * t) +
              0.3f * std::sin(2 * std::numbers::pi_v<float> * 4 * rate / 1024 * t);
  }
  return std::make_shared<engine::AudioClip>("tones", 1, rate, std::move(data), engine::AudioType::Unknown);
}

}  // namespace

TEST_F(MenuSceneSpectrumTest, TheBarsLightAndParticlesFollowTheMusic) {
  SpectrumKernel* kernel = SpectrumKernel::Instance.get();
  ASSERT_TRUE(kernel);
  PlayRandomClip* player = PlayRandomClip::S.get();
  ASSERT_TRUE(player && player->_audio.get());
  EXPECT_EQ(kernel->source.get(), player->_audio.get()) << "it analyses the music player";
  // The radio plays in the menu: the analyser hears it.
  for (int i = 0; i < 10; ++i) app->RunFrame();
  ASSERT_TRUE(player->_audio->isPlaying());
  EXPECT_GT(*std::max_element(kernel->spects.begin(), kernel->spects.end()), 0.0f);

  auto* bar2 = engine::ui::findObject("SpectrumBars/Bar2");
  auto* bar8 = engine::ui::findObject("SpectrumBars/Bar8");
  auto* light = engine::ui::findWidget<engine::Light>("BeatLight");
  auto* particles = engine::ui::findWidget<engine::ParticleSystem>("BeatParticles");
  ASSERT_TRUE(bar2 && bar8 && light && particles);

  // What plays: the tones, on a source of the test's (the music itself comes from the radio).
  auto& source = engine::GameObject::create("Tones").addComponent<engine::AudioSource>();
  source.setClip(tones());
  source.play();
  kernel->source = &source;
  for (int i = 0; i < 60; ++i) app->RunFrame();

  EXPECT_GT(bar2->transform().localScale().y, 1.0f) << "band 2 is bin 3";
  EXPECT_LT(bar8->transform().localScale().y, 0.5f) << "a quiet band shrinks";
  EXPECT_GT(light->intensity, 1.0f) << "a beat on bin 4";
  EXPECT_EQ(particles->main.startColor, engine::Color(1, 0, 0, 1)) << "a beat on bin 3";
  EXPECT_GT(particles->velocityOverLifetime.zMultiplier, 0.0f);
  const auto material = bar2->getComponent<engine::Renderer>()->material();
  EXPECT_GT(material->color().r, 0.5f) << "the bars take the colour of their bands";

  source.stop();
  for (int i = 0; i < 300; ++i) app->RunFrame();
  EXPECT_NEAR(light->intensity, 1.0f, 1e-3f) << "between beats the light settles";
  EXPECT_EQ(particles->main.startColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
}
