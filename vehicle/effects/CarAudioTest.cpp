/*
 * Tests the car's sound component and the police lamps and siren on objects built in a running
 * test engine. The audio tests load the shipped clips and play through a hand-made source list.
 * The lamp tests build a body with named materials, let game time run and read the material names
 * back to see which lamps changed. Both fixtures rely on the error and warning lists of the shared
 * vehicle fixture.
 */
#include "vehicle/effects/CarAudio.h"

#include <gtest/gtest.h>

#include "core/config/CarConfig.h"
#include "core/config/SoundsContainer.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "garage/PartFinder.h"
#include "race/screens/RaceScoreController.h"
#include "vehicle/VehicleTemplates.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/effects/SpecialCarLogic.h"

namespace {

class CarAudioTest : public VehicleTest {};

TEST_F(CarAudioTest, EveryShippedClipLoads) {
  engine::AssetTable::clear();  // the fixture's silent stand-ins out: the files themselves
  std::vector<const AudioClipRef*> clips;
  for (const auto& set : ConfigContainer::GetConfigFile<SoundsContainer>()->SoundsPair)
    for (const auto& clip : set.Clips) clips.push_back(&clip);
  auto* surfaces = ConfigContainer::GetConfigFile<PhysicsMaterialContainer>();
  for (const auto* list : {&surfaces->RacePhysicMaterial, &surfaces->DriftPhysicMaterial})
    for (const auto& pair : *list) clips.push_back(&pair.EffectSound);
  AudioClipRef siren;
  siren.path = "audio/sfx/Siren.wav";
  clips.push_back(&siren);
  // Guards against a pass on empty lists, where the loop below would check nothing.
  ASSERT_GT(clips.size(), 20u);
  for (const AudioClipRef* ref : clips) {
    auto clip = engine::AssetTable::resolveAs<engine::AudioClip>(ref->path, "");
    ASSERT_NE(clip, nullptr) << ref->path;
    EXPECT_GT(clip->length(), 0.1f) << ref->path;
  }
  // A clip that loads but logs a warning fails as well; front() is evaluated only when the list is
  // not empty.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(CarAudioTest, PlayPicksAClipOfTheKindsSet) {
  auto& go = engine::GameObject::create("Audio");
  auto& audio = go.addComponent<CarAudio>();
  auto& impact = engine::GameObject::createChild(go, "Impact").addComponent<engine::AudioSource>();
  // Impact is the only entry, so the LightImpact call below has to borrow its source.
  audio._sounds = {{CarClipType::Impact, &impact}};
  audio.Play(CarClipType::LightImpact);
  ASSERT_NE(impact.clip(), nullptr);
  EXPECT_EQ(impact.clip()->name(), "LightImpact") << "the Impact source with a LightImpact clip";
  EXPECT_TRUE(audio.isPlaying(CarClipType::Impact));
  audio.Stop(CarClipType::Impact);
  EXPECT_FALSE(audio.isPlaying(CarClipType::Impact));
  // Starts the count afresh, so that the checks below see only errors raised by the Nitro calls.
  errors.clear();
  audio.Play(CarClipType::Nitro);  // no entry: nothing, quietly
  EXPECT_FALSE(audio.isPlaying(CarClipType::Nitro));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(audio.GetAudio(CarClipType::Nitro), nullptr);
  EXPECT_EQ(errors.size(), 1u) << "asking for the source of a kind without an entry";
}

class PoliceLampsTest : public VehicleTest {
 protected:
  // A car body with `slots` materials and the police logic on it.
  SpecialCarLogic& Police(int slots, bool siren) {
    VehicleTemplates::RegisterMaterialLoader();
    auto& car = engine::GameObject::create("Police");
    auto& body = engine::GameObject::createChild(car, "Paint");
    std::vector<std::shared_ptr<engine::Material>> mats;
    // The names M0, M1 and so on let a test tell an untouched slot from one that was given a lamp
    // material.
    for (int i = 0; i < slots; ++i) mats.push_back(engine::Material::create("Standard", "M" + std::to_string(i)));
    renderer = &body.addComponent<engine::MeshRenderer>();
    renderer->setSharedMaterials(mats);
    car.addComponent<PartFinder>().PartsKeysPairs = {{"colors", PartKey::colors, &body.transform()}};
    auto& logic = car.addComponent<SpecialCarLogic>();
    // The siren decides the behaviour: without one the lamps flash at once, with one they wait for
    // a ghost ahead.
    if (siren) logic.Init(CarSpecial::Police, &engine::GameObject::createChild(car, "Siren").addComponent<engine::AudioSource>());
    else logic.Init(CarSpecial::Police);
    engine_.runFrame();
    return logic;
  }
  // Reads the renderer's list anew on each call, because the lamps change by swapping materials.
  // Police() must have run first, and the slot must exist.
  std::string Lamp(int slot) const { return renderer->sharedMaterials()[static_cast<std::size_t>(slot)]->name(); }
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(PoliceLampsTest, WithoutASirenTheLampsFlashFromTheStart) {
  auto& logic = Police(6, false);
  EXPECT_TRUE(logic.Flashing());
  std::string first = Lamp(4);
  EXPECT_NE(Lamp(4), Lamp(5)) << "one on, one off";
  // Just past one swap time of 0.5 s; after a second swap slot 4 would show its first material
  // again.
  RunSeconds(0.52f);
  EXPECT_NE(Lamp(4), first) << "they swap every 0.5 s";
  EXPECT_EQ(Lamp(0), "M0") << "the paint stays";
}

TEST_F(PoliceLampsTest, ABodyOfFewerThanSixMaterialsIsGrownFirst) {
  Police(2, false);
  // The two materials given stay in slots 0 and 1, four more are added up to lamp slots 4 and 5,
  // and a single warning reports it.
  ASSERT_EQ(renderer->sharedMaterials().size(), 6u);
  EXPECT_EQ(Lamp(1), "M1");
  EXPECT_NE(renderer->sharedMaterials()[2], nullptr);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PoliceLampsTest, TheSirenChasesAGhostAheadAndFadesOut) {
  auto& standings = engine::GameObject::create("Standings").addComponent<RaceScoreController>();
  auto& logic = Police(6, true);
  engine::AudioSource& siren = *logic.SpecialSound();
  siren.setClip(engine::AudioClip::create("Siren", 44100, 1, 44100));
  // Looping keeps the one-second clip from ending by itself, so isPlaying() does not depend on the
  // clip's length.
  siren.loop = true;
  // Starting from silence means that the volume checked below was raised by the logic.
  siren.setVolume(0);
  RunSeconds(0.5f);
  EXPECT_FALSE(logic.Flashing());
  EXPECT_EQ(Lamp(4), "PoliceLightsOff");
  EXPECT_EQ(Lamp(5), "PoliceLightsOff");
  // Stands in for the race standings: this flag alone switches the chase on and off here.
  standings.SetAnyShadowAhead(true);
  RunSeconds(0.4f);
  EXPECT_TRUE(siren.isPlaying());
  EXPECT_TRUE(logic.Flashing());
  EXPECT_NEAR(siren.volume(), SpecialCarLogic::kSirenVolume, 1e-3);
  standings.SetAnyShadowAhead(false);
  RunSeconds(0.1f);
  // A third of the way into the fade the siren must still be audible, which rules out an abrupt
  // cut; 0.3 s later, 0.4 s in all, the fade is over.
  EXPECT_GT(siren.volume(), 0.05f) << "fading over 0.3 s";
  RunSeconds(0.3f);
  EXPECT_NEAR(siren.volume(), 0, 1e-3);
  EXPECT_FALSE(logic.Flashing());
}

TEST_F(PoliceLampsTest, AGhostWhoseLightsAreOffKeepsItsLamps) {
  auto& logic = Police(6, false);
  // Set after the first frame, so the lamps already hold one lit and one dark material, and those
  // must stay.
  logic.SirenLightsWorking = false;
  std::string four = Lamp(4), five = Lamp(5);
  RunSeconds(1.1f);
  // The flag holds back the material swaps only; the logic still reports that it is flashing.
  EXPECT_TRUE(logic.Flashing());
  EXPECT_EQ(Lamp(4), four);
  EXPECT_EQ(Lamp(5), five);
}

}  // namespace
