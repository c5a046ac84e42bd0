/*
 * Drives the player through whole engine frames of 0.02 s and checks which names reach `played`,
 * which the fixture fills from OnNewClipPlayed. Settings go into the store before the first frame,
 * because start() reads them there. Tests that build several players destroy each one and run a
 * frame before the next, since S admits one at a time. Lower bounds on the number of clips leave
 * room for the frames lost between two clips.
 */
#include "progression/audio/PlayRandomClip.h"

#include <set>

#include "engine/scene/Scene.h"
#include "progression/audio/MusicTestSupport.h"

namespace {

using musictest::Clip;
using musictest::MusicTest;

float Level(const char* parameter) {
  // A value far from the expected levels, so a parameter that getFloat() does not write fails the
  // comparison.
  float v = 12345;
  engine::AudioMixer::main()->getFloat(parameter, v);
  return v;
}

TEST_F(MusicTest, OwnMusicNeverRepeatsWhileThereIsAnotherClip) {
  engine::KeyValueStore::global().setInt("setRadio", 1);
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << n << " own clips");
    played.clear();
    PlayRandomClip& player = MakePlayer();
    // Runs start(), which reads setRadio; the clips can be added by hand afterwards because the
    // folder does not exist and adds none.
    engine.runFrames(1);
    ASSERT_TRUE(player.PlayersRadio);
    for (int i = 0; i < n; ++i) Own(player).PlayerClips.push_back(Clip("own" + std::to_string(i), 0.1f));
    engine.runFrames(300);  // about 60 clips of 5 frames
    // 300 frames are 6 s, room for 60 clips of 0.1 s; the bound of 40 allows for gaps.
    ASSERT_GT(played.size(), 40u);
    std::set<std::string> seen(played.begin(), played.end());
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(n)) << "every clip comes up";
    // With a single clip repeats are expected, so the check applies from two clips on.
    for (std::size_t i = 1; i < played.size() && n > 1; ++i) ASSERT_NE(played[i], played[i - 1]) << "at " << i;
    // onDestroy() has to clear S first, or the player of the next round would take itself for a
    // second one and go.
    engine::GameObject::destroy(player.gameObject());
    engine.runFrames(1);
  }
}

TEST_F(MusicTest, ARadioOfOneClipOrOfEntriesSharingOnePlaysItAgainInsteadOfHanging) {
  struct Case {
    const char* what;
    int entries;
  } cases[] = {{"one entry", 1}, {"three entries of one clip", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sounds.MusicClips.clear();
    played.clear();
    auto shared = Clip("only", 0.1f);
    // The length 0 is unused here: a shared clip keeps its own 0.1 s.
    for (int i = 0; i < c.entries; ++i) AddRadio("Only", "Band", 0, shared);
    PlayRandomClip& player = MakePlayer();
    // One second holds about ten plays of 0.1 s, so stopping after the first would miss the bound
    // of 8.
    engine.runFrames(50);
    ASSERT_GE(played.size(), 8u);
    for (const auto& name : played) EXPECT_EQ(name, "Only");
    engine::GameObject::destroy(player.gameObject());
    engine.runFrames(1);
  }
}

TEST_F(MusicTest, TheTutorialHearsApexOnceThenTheRadioDrawsOthers) {
  // Overrides the finished tutorial that the fixture's set-up stores.
  engine::KeyValueStore::global().setInt("tutorial_finished", 0);
  AddRadio("Night Drive", "House Band", 0.1f);
  // Placed second, so that starting with the first entry of the list would not pass.
  AddRadio("Apex", "House Band", 0.1f);
  AddRadio("Burnout", "Garage Trio", 0.1f);
  PlayRandomClip& player = MakePlayer();
  engine.runFrames(100);
  ASSERT_GE(played.size(), 10u);
  EXPECT_EQ(played.front(), "Apex");
  EXPECT_TRUE(player.TutorialMusicPlayed);
  // The repeat rule alone ensures this: the second clip has to differ from the first.
  EXPECT_NE(played[1], "Apex");
  for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]);
}

TEST_F(MusicTest, ChangeClipWrapsBothWaysAndAShortPickIsFollowedByARandomOne) {
  AddRadio("One", "A", 30);
  AddRadio("Two", "B", 30);
  AddRadio("Three", "C", 0.3f);
  PlayRandomClip& player = MakePlayer();
  engine.runFrames(2);
  ASSERT_EQ(played.size(), 1u);

  // The -1 from the first entry and the +1 from the last cover the two wraps; the other two steps
  // stay inside the list.
  struct Step {
    int direction;
    const char* from;
    const char* to;
    const char* artist;
  } steps[] = {{-1, "One", "Three", "C"}, {1, "Three", "One", "A"}, {1, "One", "Two", "B"}, {-1, "Two", "One", "A"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.from << " " << s.direction);
    while (player.GetMusicClipName() != s.from) player.ChangeClip(1);
    player.ChangeClip(s.direction);
    EXPECT_EQ(player.GetMusicClipName(), s.to);
    EXPECT_EQ(player.GetMusicClipArtistName(), s.artist);
    // A clip chosen by hand must store its length too, since update() measures the end against it.
    EXPECT_FLOAT_EQ(player._exTime, player.GetPlayTime());
  }

  // The short one by hand, 10 s into a long one: when it ends the next random clip starts.
  while (player.GetMusicClipName() != "Two") player.ChangeClip(1);
  // 500 frames of 0.02 s are 10 s. The old position then lies far beyond the 0.3 s of the next
  // clip, which must still play to its end.
  engine.runFrames(500);
  player.ChangeClip(1);
  ASSERT_EQ(player.GetMusicClipName(), "Three");
  const std::size_t before = played.size();
  engine.runFrames(20);  // 0.4 s
  // Exactly one more start: the 0.3 s clip ends within 0.4 s, and both candidates after it last 30
  // s.
  ASSERT_EQ(played.size(), before + 1);
  EXPECT_NE(played.back(), "Three");
  EXPECT_TRUE(player.HasActiveClip());
}

TEST_F(MusicTest, AClipEndingJustPastAWholeSecondStillGivesWayToTheNext) {
  // The last position seen is about 1.00, which rounds up to 1, while 1.005 rounds up to 2. Only
  // the test with the frame's step added, 1.00 + 0.02 >= 1.005, notices this end.
  AddRadio("Odd", "A", 1.005f);
  AddRadio("Even", "B", 1.5f);
  MakePlayer();
  engine.runFrames(400);  // 8 s
  // The two clips alternate and take about 2.5 s a pair, so 8 s hold at least five starts.
  EXPECT_GE(played.size(), 5u);
}

TEST_F(MusicTest, RestartMusicSwitchesOnlyToTheOtherSource) {
  AddRadio("Radio", "Band", 30);
  engine::KeyValueStore::global().setInt("setRadio", 0);
  PlayRandomClip& player = MakePlayer();
  engine.runFrames(10);
  ASSERT_EQ(played, std::vector<std::string>{"Radio"});
  const float at = player.GetCurrentPlayTime();

  player.RestartMusic(false);  // the source already in use
  engine.runFrames(1);
  EXPECT_EQ(played.size(), 1u);
  EXPECT_GT(player.GetCurrentPlayTime(), at) << "it plays on";

  // Added before the switch, so the next update() finds a list that is not empty.
  Own(player).PlayerClips.push_back(Clip("mine", 30));
  player.RestartMusic(true);
  EXPECT_TRUE(player.PlayersRadio);
  engine.runFrames(1);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played.back(), "mine");
  EXPECT_EQ(player.GetMusicClipArtistName(), PlayRandomClip::kOwnArtist);

  // Own music without clips: the source has none and nothing starts.
  Own(player).PlayerClips.clear();
  // The 30 s clip was still playing; update() takes it off the source as soon as the list is
  // empty.
  engine.runFrames(3);
  EXPECT_FALSE(player.HasActiveClip());
  EXPECT_EQ(player.GetCurrentMusicClip().Name, "");
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(MusicTest, TheStoredVolumesReachTheMixerAtStartWithSilenceAtMinus80) {
  // Music follows 33.333 * log10(v): 0.5 gives -10.034 dB and 0.01 about -66.7, while 0.005
  // already counts as silence. Master at 0.5 gives 20 * log10(0.5) = -6.0206.
  struct Case {
    const char* key;
    float stored;
    const char* parameter;
    float db;
  } cases[] = {
      {"s_music", 0.005f, "Music", -80},   {"s_music", 0.5f, "Music", -10.034f},
      {"s_music", 1, "Music", 0},          {"s_music", 0.01f, "Music", 33.333f * std::log10(0.01f)},
      {"s_master", 0, "Master", -80},      {"s_effects", 0, "Effects", -80},
      {"s_master", 0.5f, "Master", -6.0206f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.stored);
    // Leaves one stored key per case, so the other two levels come from their defaults.
    engine::KeyValueStore::global().deleteAll();
    engine::KeyValueStore::global().setFloat(c.key, c.stored);
    PlayRandomClip& player = MakePlayer();
    engine.runFrames(1);
    EXPECT_NEAR(Level(c.parameter), c.db, 0.01f);
    // log10(0) is minus infinity, which must not reach the mixer when a stored volume is 0.
    EXPECT_TRUE(std::isfinite(Level("Master")) && std::isfinite(Level("Effects")));
    engine::GameObject::destroy(player.gameObject());
    engine.runFrames(1);
  }
  engine::KeyValueStore::global().deleteAll();
  MakePlayer();
  engine.runFrames(1);
  EXPECT_NEAR(Level("Music"), -10.034f, 0.01f) << "nothing stored: half volume";
  EXPECT_FLOAT_EQ(Level("Master"), 0);
}

TEST_F(MusicTest, AfterASceneLoadThatReplacesTheSceneTheMusicPlaysOnFromWhereItWas) {
  engine.scenes().registerScene("A", [](engine::Scene&) {});
  engine.scenes().registerScene("B", [](engine::Scene&) {});
  AddRadio("Long", "Band", 60);
  PlayRandomClip& player = MakePlayer();
  engine.runFrames(100);  // 2 s
  engine::AudioSource& source = *player._audio;
  source.pause();  // as a scene that stopped it would leave it
  // One update with the source paused, so _curTime holds the position where it stopped.
  engine.runFrames(1);
  const float at = player._curTime;
  ASSERT_GT(at, 1.5f);

  // The listener returns for every mode but Single, so the source stays paused.
  engine.scenes().loadScene("A", engine::LoadSceneMode::Additive);
  engine.runFrames(1);
  EXPECT_FALSE(source.isPlaying()) << "an added scene changes nothing";

  engine.scenes().loadScene("B");
  engine.runFrames(1);
  EXPECT_TRUE(source.isPlaying());
  // The tolerance covers the frame played since the load, at 0.02 s each.
  EXPECT_NEAR(source.time(), at, 0.05f);
  EXPECT_EQ(PlayRandomClip::S.get(), &player) << "the player lives on";
  // The listener resumes the source directly and not through Play(), so no new clip is announced.
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(MusicTest, ASecondPlayerRemovesItsOwnObject) {
  AddRadio("Long", "Band", 60);
  PlayRandomClip& first = MakePlayer();
  engine.runFrames(1);
  // A weak pointer to the object, which reads null once the second player has destroyed it.
  engine::Ptr<engine::GameObject> second = &MakePlayer().gameObject();
  engine.runFrames(2);
  EXPECT_EQ(second.get(), nullptr);
  EXPECT_EQ(PlayRandomClip::S.get(), &first);
  EXPECT_TRUE(first.HasActiveClip());
  EXPECT_EQ(played.size(), 1u) << "the second one started nothing";
  EXPECT_EQ(first._audio->outputGroup, engine::AudioMixer::main()->findGroup("Music")) << "music plays into Music";
}

}  // namespace
