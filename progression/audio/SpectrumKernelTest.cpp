/*
 * Exercises the analyser from three sides: the band and colour arithmetic on made-up data, the
 * path from a playing sine to the bands, and the rows of bars that use its materials. The
 * fixture's analyser is live by default, so tests that write its bins or bands by hand disable it
 * first, or its next update would overwrite them. Expected values rest on steps of 0.02 s.
 */
#include "progression/audio/SpectrumKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "progression/audio/SpectrumTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "progression/audio/SpectrumVis.h"

using engine::GameObject;

namespace {

constexpr int kRate = 44100;

// Builds a mono clip in memory, so the frequency and amplitude under test are known exactly.
std::shared_ptr<engine::AudioClip> sine(float hz, float amplitude, float seconds) {
  std::vector<float> data(static_cast<std::size_t>(kRate * seconds));
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
  return std::make_shared<engine::AudioClip>("sine", 1, kRate, std::move(data), engine::AudioType::Unknown);
}

class SpectrumKernelTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  SpectrumKernel& kernel = GameObject::create("SpectrumKernel").addComponent<SpectrumKernel>();
};

TEST_F(SpectrumKernelTest, ASineLandsInItsBinAndItsBands) {
  auto& music = GameObject::create("Music").addComponent<engine::AudioSource>();
  // Bin k covers k x rate / 1024 Hz: this sine sits on bin 3, the second band of every array.
  music.setClip(sine(3.0f * kRate / 1024, 0.5f, 2));
  // The two-second clip outlasts the 0.1 s of frames below, so the sine is still sounding when the
  // spectrum is read.
  music.play();
  kernel.source = &music;
  engine.runFrames(5);  // 0.1 s played: more than the 1024 samples the analysis takes

  ASSERT_EQ(kernel.spects.size(), 512u);
  const auto peak = std::max_element(kernel.spects.begin(), kernel.spects.end());
  EXPECT_EQ(peak - kernel.spects.begin(), 3);
  EXPECT_NEAR(*peak, 0.25f, 0.01f) << "a sine of amplitude A peaks near A / 2";
  // Bin 40 lies near 1723 Hz, while the sine is at about 129 Hz.
  EXPECT_LT(kernel.spects[40], 1e-3f) << "far from the sine the spectrum is quiet";
  for (const std::vector<float>* bands :
       {&kernel.sizedDownSpectsThree, &kernel.sizedDownSpectsEight, &kernel.sizedDownSpectsTen}) {
    EXPECT_FLOAT_EQ((*bands)[1], kernel.spects[3]) << "band 2 is bin 3";
    EXPECT_FLOAT_EQ((*bands)[0], kernel.spects[2]);
    // The peak is in bin 3 and the bands start at bin 2, so it shows up at index 1 whatever the
    // array's length.
    EXPECT_EQ(std::max_element(bands->begin(), bands->end()) - bands->begin(), 1);
  }

  music.stop();
  // One more update is needed, because the arrays keep the last spectrum until then.
  engine.runFrame();
  EXPECT_EQ(*std::max_element(kernel.spects.begin(), kernel.spects.end()), 0.0f) << "silence while nothing plays";
}

TEST_F(SpectrumKernelTest, BandsStartAtBinTwo) {
  std::vector<float> spectrum(512);
  // Each bin holds its own index, so the band values spell out which bins were read.
  for (std::size_t k = 0; k < spectrum.size(); ++k) spectrum[k] = static_cast<float>(k);
  std::vector<float> three(3), ten(10);
  SpectrumKernel::FillBands(spectrum, three);
  SpectrumKernel::FillBands(spectrum, ten);
  EXPECT_EQ(three, (std::vector<float>{2, 3, 4}));
  EXPECT_EQ(ten, (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(SpectrumKernelTest, ALaterAnalyserRemovesItsObjectAndTheFirstSurvivesSceneLoads) {
  auto& later = GameObject::create("Later");
  // The fixture's analyser already holds Instance, so this one destroys its own object instead of
  // registering.
  later.addComponent<SpectrumKernel>();
  engine.runFrame();
  EXPECT_EQ(SpectrumKernel::Instance.get(), &kernel);
  EXPECT_EQ(GameObject::find("Later"), nullptr);
  // The scene is empty, so an analyser found after the load can only be the one carried over.
  engine.scenes().registerScene("Other", [](engine::Scene&) {});
  engine.scenes().loadScene("Other");
  engine.runFrames(2);
  EXPECT_EQ(SpectrumKernel::Instance.get(), &kernel);
}

// Two bars of one group, dt 0.02 s and the group's defaults (power 20, rise 30/s, fall 20/s, max 5).
TEST_F(SpectrumKernelTest, BarColoursMoveAtTheirRatesAndCarryFromBarToBar) {
  struct Case {
    const char* what;
    SpectrumChannelColour channel;
    std::vector<float> bands;
    engine::Color first, second;  // the colours of bar 0 and bar 1
  };
  // The starting green and alpha of a group; red starts at 0 and blue at 1. Components outside the
  // chosen channel must come through unchanged.
  const float g0 = 0.7134147f, a = 0.4392157f;
  // A band of 0.01 times power 20 gives the target 0.2. Falling at 0.4 per bar leaves 0.6 of the
  // gap and then 0.36, so the second bar is 0.64 of the way: green goes 0.713, 0.508, 0.385.
  // Rising at 0.6 leaves 0.4 and then 0.16, hence 0.84 for the second bar. A band of 1 aims at 20
  // and is cut to 5 on both bars.
  const Case cases[] = {
      // r: 0 -> 0.2 at 0.6 of the way = 0.12; then toward 0 at 0.4 of the way, from where bar 0 left it.
      {"red rises fast and falls slowly", SpectrumChannelColour::red, {0.01f, 0}, {0.12f, g0, 1, a}, {0.072f, g0, 1, a}},
      {"a component stops at colorMax", SpectrumChannelColour::red, {1, 1}, {5, g0, 1, a}, {5, g0, 1, a}},
      {"green falls at its own rate", SpectrumChannelColour::green, {0.01f, 0.01f},
       {0, g0 + (0.2f - g0) * 0.4f, 1, a}, {0, g0 + (0.2f - g0) * 0.64f, 1, a}},
      {"blue", SpectrumChannelColour::blue, {0, 0}, {0, g0, 0.6f, a}, {0, g0, 0.36f, a}},
      // The red comparison (0 below 0.2: a rise) sets the factor of all three, though g and b fall.
      {"all three at red's pace", SpectrumChannelColour::all, {0.01f, 0.01f},
       {0.12f, g0 + (0.2f - g0) * 0.6f, 1 + (0.2f - 1) * 0.6f, a},
       {0.168f, g0 + (0.2f - g0) * 0.84f, 1 + (0.2f - 1) * 0.84f, a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh group per case, because the colour left by one case would be the start of the next.
    SpectrumKernel::BarParams group;
    group.channel = c.channel;
    group.materials = {engine::Material::create("Standard", "Bar0"), engine::Material::create("Standard", "Bar1")};
    SpectrumKernel::ColourBars(group, c.bands, 0.02f);
    for (auto [m, want] : {std::pair{group.materials[0], c.first}, std::pair{group.materials[1], c.second}}) {
      const engine::Color got = m->color();
      EXPECT_NEAR(got.r, want.r, 1e-5f);
      EXPECT_NEAR(got.g, want.g, 1e-5f);
      EXPECT_NEAR(got.b, want.b, 1e-5f);
      EXPECT_NEAR(got.a, want.a, 1e-6f);
    }
    // The carried colour is part of the result: it must match the last bar, not the first.
    EXPECT_EQ(group.barColor, group.materials[1]->color()) << "the next frame starts from the last bar's colour";
  }
}

TEST_F(SpectrumKernelTest, AGroupWithTooFewMaterialsColoursWhatItHas) {
  SpectrumKernel::BarParams group;
  group.materials = {engine::Material::create("Standard", "Bar0")};
  WarningCount warnings;
  // Bars 1 and 2 both lack a material in each of the three calls, six misses in total. The flag
  // lives in the group, which is reused across the calls, so one warning comes out.
  for (int frame = 0; frame < 3; ++frame) SpectrumKernel::ColourBars(group, {0.01f, 0.01f, 0.01f}, 0.02f);
  EXPECT_EQ(warnings.count, 1) << "said once, not every frame";
  EXPECT_GT(group.materials[0]->color().r, 0.0f);
}

// Three bars on y (the default axis), band values 10 and 0 in the kernel's three-band array.
engine::Vector3 frames(engine::Vector3 s, float band, SpectrumVis::axisStrech axis, int n) {
  // Each step takes the previous step's result, so n steps stand for n frames under a steady band.
  for (int i = 0; i < n; ++i) s = SpectrumVis::Stretch(s, band, 0.02f, axis, 8, 1, 50);
  return s;
}

TEST_F(SpectrumKernelTest, ABandOfTenAimsAtEightyAndStopsAtFifty) {
  using A = SpectrumVis::axisStrech;
  // The vector serves as three flags: a nonzero component marks an axis that should stretch.
  struct Case { A axis; engine::Vector3 stretched; };  // 1 on the axes left alone
  const Case cases[] = {{A::dx, {1, 0, 0}}, {A::dy, {0, 1, 0}}, {A::dz, {0, 0, 1}},
                        {A::dyAndDz, {0, 1, 1}}, {A::all, {1, 1, 1}}};
  const engine::Vector3 one{1, 1, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axis));
    auto expect = [&](engine::Vector3 got, float onAxis) {
      EXPECT_NEAR(got.x, c.stretched.x ? onAxis : 1, 1e-4f);
      EXPECT_NEAR(got.y, c.stretched.y ? onAxis : 1, 1e-4f);
      EXPECT_NEAR(got.z, c.stretched.z ? onAxis : 1, 1e-4f);
    };
    // One step from 1 toward 80 gives 13.64.
    expect(frames(one, 10, c.axis, 1), 1 + 79 * 0.16f);  // 0.16 of the way to 80
    // After 200 steps an uncapped scale would be close to 80, so reading 50 shows the limit at
    // work.
    expect(frames(one, 10, c.axis, 200), 50);
    // Silence shrinks it: at 8/s on x and z, at 1/s on y alone.
    const bool yAlone = c.axis == A::dy;
    // One silent step takes 50 to 49 for y alone and to 42 otherwise. When y stretches together
    // with other axes it shrinks at their faster rate.
    expect(frames(frames(one, 10, c.axis, 200), 0, c.axis, 1), 50 - 50 * (yAlone ? 0.02f : 0.16f));
  }
}

// A bar with a mesh renderer of its own material.
GameObject& bar(GameObject& row, int i) {
  auto& go = GameObject::createChild(row, "Bar" + std::to_string(i));
  go.addComponent<engine::MeshFilter>();
  // Every bar starts with a separate material, so two rows can end up with the same one only
  // through sharing.
  go.addComponent<engine::MeshRenderer>().setSharedMaterial(engine::Material::create("Standard", "Bar"));
  return go;
}

SpectrumVis& row(const char* name, int bars) {
  auto& go = GameObject::create(name);
  auto& vis = go.addComponent<SpectrumVis>();
  // The position in cubes decides which band a bar shows, so bars are added in band order.
  for (int i = 0; i < bars; ++i) vis.cubes.emplace_back(&bar(go, i));
  return vis;
}

TEST_F(SpectrumKernelTest, ASecondRowOfTheSameSizeSharesTheFirstRowsMaterials) {
  SpectrumVis& first = row("First", 3);
  engine.runFrame();
  // A reference to the live list, so the checks after the second row compare with its state at
  // that time.
  const auto& group = kernel.SpectThreeBar.materials;
  ASSERT_EQ(group.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(group[i], first.cubes[i]->getComponent<engine::Renderer>()->material());
  // Rows of three fill the group of their own size and leave the others empty.
  EXPECT_TRUE(kernel.SpectTenBar.materials.empty());

  SpectrumVis& second = row("Second", 3);
  engine.runFrame();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(second.cubes[i]->getComponent<engine::Renderer>()->material(), group[i]) << "bar " << i;

  kernel.setEnabled(false);  // hold the bands still
  // Bin 2 feeds the first band, so bar 0 is the one that gains red. The check reads it through the
  // second row, which passes only if that row shows the coloured material.
  kernel.spects[2] = 0.01f;
  kernel.Publish(0.02f);
  EXPECT_GT(second.cubes[0]->getComponent<engine::Renderer>()->material()->color().r, 0.0f)
      << "the kernel colours both rows";
}

TEST_F(SpectrumKernelTest, BarsGrowWithTheirBandsAndMissingBarsAreSkipped) {
  SpectrumVis& vis = row("Row", 2);  // one bar short of its three bands
  vis.stretchAxis = SpectrumVis::axisStrech::dy;
  kernel.setEnabled(false);
  // The bands are written directly, which works because a disabled analyser does not refill them.
  // The third band has no bar and accounts for the one warning over three frames.
  kernel.sizedDownSpectsThree = {10, 0, 10};
  WarningCount warnings;
  engine.runFrames(3);
  EXPECT_EQ(warnings.count, 1);
  EXPECT_GT(vis.cubes[0]->transform().localScale().y, 20.0f);
  // A silent band shrinks its bar below the starting scale of 1.
  EXPECT_LT(vis.cubes[1]->transform().localScale().y, 1.0f);
}

}  // namespace
