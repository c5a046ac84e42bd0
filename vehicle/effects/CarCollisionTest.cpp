/*
 * A spawned test car gets hand-made contacts passed straight to its collision callbacks, and the
 * tests then look at the sounds, particles, sign, dents and camera priorities that result.
 * Impulses are derived from the loaded configuration, so the cases follow its thresholds when they
 * are retuned. Time is moved on with RunSeconds and runFrame, which lets the delayed messages and
 * the physics steps run between contacts. Tests on drift tracks set the track type before they
 * spawn the car.
 */
#include "vehicle/effects/CarCollision.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Impulse.h"
#include "engine/physics/Collision.h"
#include "engine/render/Effects.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/drift/DriftPointsCounter.h"
#include "vehicle/effects/CarDamage.h"

using engine::Vector3;

namespace {

class CarCollisionTest : public VehicleTest {
 protected:
  // The cameras, the ground, the registered car and its path are all set up before Run.
  CarCollision& Spawn(bool ground = true) {
    withCameras = true;
    if (ground) Ground();
    RegisterTestCar();
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    Run();
    engine_.runFrame();
    RunSeconds(1);  // settled; past the first dent time-out
    return *CarCollision::Instance;
  }
  // A contact of the car body against a wall object, its normal given in the car's axes.
  engine::Collision Contact(Vector3 localNormal, float impulse, float closing = 5, int layer = 0) {
    // One wall serves all contacts of a test, so a later call also changes the layer seen through
    // an earlier Collision.
    if (!wall) {
      wall = &engine::GameObject::create("Wall");
      wall->addComponent<engine::BoxCollider>();
    }
    wall->setLayer(layer);
    engine::Collision c;
    c.gameObject = wall;
    c.collider = wall->getComponent<engine::BoxCollider>();
    // The normal is turned into world axes at the time of the call; a contact kept while the car
    // turns no longer has the local direction it was made with.
    Vector3 n = Car()->transform().transformDirection(localNormal).normalized();
    c.impulse = n * impulse;
    // The default closing speed of 5 becomes 500 in CarDamage, which multiplies it by 100.
    c.relativeVelocity = n * closing;
    c.contacts.push_back({Car()->transform().position() - n, n, -0.01f, {}, c.collider});
    return c;
  }
  const CarEffectsConfig& Config() const { return *ConfigContainer::GetConfigFile<CarEffectsConfig>(); }
  engine::AudioSource& Source(CarClipType t) const { return *CarAudio::Instance->GetAudio(t); }
  engine::GameObject* wall = nullptr;
};

TEST_F(CarCollisionTest, TheDecisionTableOfAContact) {
  CarCollision& cc = Spawn();
  const CarEffectsConfig& cfg = Config();
  // Twice the crash threshold is surely above it; the midpoint of the two thresholds is a hit that
  // is audible but no crash.
  const float crash = cfg.crashMinForce * 2, light = (cfg.lowCrashMinForce + cfg.crashMinForce) / 2;
  struct Case {
    const char* name;
    Vector3 normal;  // car axes; the contact normal points toward the car
    float impulse;
    int layer;
    // The light hit plays LightImpact, and its row expects to hear it on the source returned for
    // Impact. It makes no dent although its closing speed is the same, because CarDamage is only
    // told of crashes.
    bool sparks, impact, sign, dent;
  } cases[] = {
      {"frontal crash", {0, 0, 1}, crash, 0, true, true, true, true},
      {"side crash", {1, 0, 0}, crash, 0, true, true, false, true},
      {"ground under the car", {0, 1, 0}, crash, 0, true, false, false, false},
      {"light side hit", {1, 0, 0}, light, 0, true, true, false, false},
      {"drift gate", {0, 0, 1}, crash, GameLayers::Driftpoints, false, false, false, false},
  };
  for (const Case& c : cases) {
    // The frontal row drops the sign, so each row first puts it back.
    cc.Reset();
    cc.GetCarDamage()->Repair();
    RunSeconds(1);  // cool-downs and the dent time-out pass
    Source(CarClipType::Impact).stop();
    cc.Sparks()->stop();
    // The dent test compares against this count, so events left in the queue by earlier rows do
    // not matter.
    std::size_t queued = cc.GetCarDamage()->QueuedEvents();
    cc.onCollisionEnter(Contact(c.normal, c.impulse, 5, c.layer));
    EXPECT_EQ(cc.Sparks()->isPlaying(), c.sparks) << c.name;
    EXPECT_EQ(Source(CarClipType::Impact).isPlaying(), c.impact) << c.name;
    EXPECT_EQ(cc._sign->transform().parent() == nullptr, c.sign) << c.name;
    EXPECT_EQ(cc.GetCarDamage()->QueuedEvents() > queued, c.dent) << c.name;
    // Sparks and the cool-down start together; the drift gate returns before both, so contacts
    // stay allowed.
    EXPECT_EQ(cc.CollisionsAllowed(), !c.sparks) << c.name;
  }
  // The sign falls on its own body, off the car's layer, and the restart puts it back.
  EXPECT_EQ(cc._sign->gameObject().layer(), GameLayers::CarBody);
  // The last row was the drift gate, which started no cool-down, so this crash is accepted without
  // waiting.
  cc.onCollisionEnter(Contact({0, 0, 1}, crash));
  EXPECT_FALSE(cc._sign->isKinematic());
  EXPECT_EQ(cc._sign->gameObject().layer(), 0);
  cc.Reset();
  EXPECT_TRUE(cc._sign->isKinematic());
  EXPECT_EQ(cc._sign->gameObject().layer(), GameLayers::CarBody);
  EXPECT_NE(cc._sign->transform().parent(), nullptr);
}

TEST_F(CarCollisionTest, CrashesCoolDownAndAGoneSignIsNotRepaired) {
  CarCollision& cc = Spawn();
  const float crash = Config().crashMinForce * 2;
  cc.onCollisionEnter(Contact({1, 0, 0}, crash));
  EXPECT_EQ(cc.Hits(), 1);
  cc.onCollisionEnter(Contact({1, 0, 0}, crash));
  EXPECT_EQ(cc.Hits(), 1) << "within timeBetweenCrashes";
  // The extra 0.05 s makes sure that the delayed AllowCollisions has been delivered.
  RunSeconds(Config().timeBetweenCrashes + 0.05f);
  EXPECT_TRUE(cc.CollisionsAllowed());
  cc.onCollisionEnter(Contact({1, 0, 0}, crash));
  EXPECT_EQ(cc.Hits(), 2);

  // The parent was recorded in awake, so RepairSign can tell a lost sign from a car without one
  // and logs it.
  engine::GameObject::destroyImmediate(&cc._sign->gameObject());
  errors.clear();
  cc.Reset();
  EXPECT_EQ(errors.size(), 1u) << "an error line, no crash";
}

TEST_F(CarCollisionTest, ScrapeStartsAlongWallsAndStopsOnceAfterItsMinimumTime) {
  CarCollision& cc = Spawn();
  Body().setVelocity(Car()->transform().forward() * 10);
  // A zero impulse shows that the scrape depends on angle and speed, not on force.
  engine::Collision side = Contact({1, 0, 0}, 0);  // 90 degrees from forward, bottom angle 90
  // Enter must come before stay, because it stores the bottom angle that stay tests.
  cc.onCollisionEnter(side);
  cc.onCollisionStay(side);
  EXPECT_TRUE(Source(CarClipType::Scratch).isPlaying());
  EXPECT_FALSE(cc.ImpactAllowed());
  EXPECT_TRUE(cc.Scrape()->isPlaying());
  EXPECT_EQ(cc.Scrapes(), 1);
  cc.onCollisionExit(side);
  EXPECT_FALSE(cc.Scrape()->isPlaying()) << "the particles stop at once";
  EXPECT_TRUE(Source(CarClipType::Scratch).isPlaying());
  RunSeconds(0.1f);
  cc.onCollisionExit(side);  // a second request while the first is pending does not put it off
  // This ends 0.03 s after the minimum time counted from the first exit. Had the second exit
  // restarted the wait, the sound would last until 0.1 s after it and still be playing.
  RunSeconds(Config().minScratchSoundTime - 0.1f + 0.03f);
  EXPECT_FALSE(Source(CarClipType::Scratch).isPlaying());
  // AllowImpact was also requested at the first exit, so its 0.25 s are over by now.
  RunSeconds(0.25f);
  EXPECT_TRUE(cc.ImpactAllowed());

  engine::Collision front = Contact({0, 0, 1}, 0);  // 0 degrees from forward: no scrape
  cc.onCollisionEnter(front);
  cc.onCollisionStay(front);
  EXPECT_FALSE(Source(CarClipType::Scratch).isPlaying());
}

TEST_F(CarCollisionTest, CameraLockStatesOnRaceTracks) {
  CarCollision& cc = Spawn();  // on flat ground that is no extreme road: every step asks to unlock
  auto* cams = CameraSwitch::Instance.get();
  cc.RequestLock(true);
  EXPECT_EQ(cams->GetCameraLocked()->priority(), 10) << "a lock is applied at once";
  // The physics steps ask to unlock a camera that is locked, which starts the delay and leaves the
  // priorities as they are.
  engine_.runFrame();
  EXPECT_TRUE(cc.UnlockPending());
  EXPECT_EQ(cams->GetCameraLocked()->priority(), 10);
  cc.RequestLock(true);
  EXPECT_TRUE(cc.UnlockPending()) << "requests during the half second are ignored";
  // Just past the delay of 0.5 s. Later unlock requests find no lock applied and take effect at
  // once, so none is pending again.
  RunSeconds(0.52f);
  EXPECT_FALSE(cc.CameraLockApplied());
  EXPECT_EQ(cams->GetCameraLocked()->priority(), 0);
  EXPECT_EQ(cams->GetCameraFree()->priority(), 20);
}

TEST_F(CarCollisionTest, OnDriftTracksOnlyTheLandingStepAndFlightApplyRequests) {
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  CarCollision& cc = Spawn();
  cc.RequestLock(false);
  // The value left by the landing is read, not assumed; asking for its opposite makes any accepted
  // request visible.
  bool before = cc.Locked;
  cc.RequestLock(!before);
  EXPECT_EQ(cc.Locked, before) << "grounded on a drift track: ignored";
}

TEST_F(CarCollisionTest, DriftContactEndsTheDriftUnbanked) {
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  CarCollision& cc = Spawn();
  // Above kScrapeMinSpeed; a slower car would keep its drift on contact.
  Body().setVelocity(Car()->transform().forward() * 10);
  ASSERT_NE(Car()->DPC, nullptr);
  Car()->DPC->StartDrift();
  cc.onCollisionEnter(Contact({0, 1, 0}, 0));
  EXPECT_TRUE(Car()->DPC->CountsPoints()) << "the ground under the car keeps the drift";
  // The contact before this one started the cool-down, yet the drift still ends, because that
  // check comes before the gates.
  cc.onCollisionEnter(Contact({1, 0, 0}, 0));
  EXPECT_FALSE(Car()->DPC->CountsPoints()) << "a side contact loses the drift";
}

TEST_F(CarCollisionTest, SetDistOffGivesEffectsWithoutDents) {
  // Set before the spawn, because awake reads it. Any value other than 1 leaves damage off.
  engine::KeyValueStore::global().setInt(CarCollision::kSetDistKey, -1);
  CarCollision& cc = Spawn();
  EXPECT_EQ(cc.GetCarDamage(), nullptr);
  cc.onCollisionEnter(Contact({1, 0, 0}, Config().crashMinForce * 2));
  EXPECT_TRUE(Source(CarClipType::Impact).isPlaying());
  // Switched on during the run, then off again: repaired first.
  engine::KeyValueStore::global().setInt(CarCollision::kSetDistKey, 1);
  // Reads the store again, so without the line above it would do nothing.
  cc.EnableCarDistruction();
  ASSERT_NE(cc.GetCarDamage(), nullptr);
  EXPECT_EQ(CarDamage::Instance, cc.GetCarDamage());
  cc.DisableCarDistruction();
  EXPECT_EQ(cc.GetCarDamage(), nullptr);
  // Dropping the object runs its destructor, which clears the static pointer.
  EXPECT_EQ(CarDamage::Instance, nullptr);
}

}  // namespace
