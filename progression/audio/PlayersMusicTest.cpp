/*
 * Loads real MP3 files, written into a temporary folder for each test, through the player's own
 * set-up. Messages are collected from the log, because a skipped file shows only there and as a
 * gap in PlayerClips.
 */
#include "progression/audio/PlayersMusic.h"

#include <fstream>
#include <unistd.h>

#include "engine/base/Log.h"
#include "progression/audio/MusicTestSupport.h"

namespace {

using musictest::MusicTest;
namespace fs = std::filesystem;

class PlayersMusicTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    // The process id keeps test processes that run side by side out of each other's folder; what
    // an earlier run left there is removed next.
    folder = fs::temp_directory_path() / ("players-music-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    logId = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      log.push_back((level == engine::LogLevel::Warning ? "warning: " : "") + m);
    });
  }
  void TearDown() override {
    // The receiver captures this fixture, so it has to go before the fixture does.
    engine::Log::removeReceiver(logId);
    fs::remove_all(folder);
    MusicTest::TearDown();
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  fs::path folder;
  std::vector<std::string> log;
  int logId = 0;
};

TEST(PlayersMusicNames, EveryMp3IsTakenOutOfTheName) {
  // The last case shows that upper case stays: only the lower-case ending is cut.
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {{"song.mp3", "song"}, {"song.mp3.mp3", "song"}, {"my.mp3 mix.mp3", "my mix"}, {"Song.MP3.mp3", "Song.MP3"}};
  for (const auto& c : cases) EXPECT_EQ(PlayersMusic::ClipName(c.file), c.name) << c.file;
}

TEST_F(PlayersMusicTest, LoadsTheFolderInNameOrderOneFileAFrameAndSkipsWhatDoesNotPlay) {
  musictest::WriteMp3(folder / "b.mp3", 0.5f);
  musictest::WriteMp3(folder / "song.mp3.mp3", 0.5f);
  musictest::WriteMp3(folder / "song.MP3", 0.5f);  // letter case counts: not music
  musictest::WriteMp3(folder / "a.mp3", 0.5f);
  std::ofstream(folder / "broken.mp3") << std::string(5000, 'x');
  std::ofstream(folder / "notes.txt") << "not music";
  // A directory with a music file's name, which the listing must leave out.
  fs::create_directories(folder / "folder.mp3");

  ASSERT_EQ(PlayersMusic::MusicFiles(folder.string()),
            (std::vector<std::string>{"a.mp3", "b.mp3", "broken.mp3", "song.mp3.mp3"}));
  PlayRandomClip& player = MakePlayer(folder.string());
  PlayersMusic& own = Own(player);
  engine.runFrames(1);
  EXPECT_EQ(own.PlayerClips.size(), 1u) << "one file a frame";
  EXPECT_TRUE(own.IsLoading());
  // Four names take a frame each, the broken one included, and the routine needs one more resume
  // to finish.
  engine.runFrames(5);
  EXPECT_FALSE(own.IsLoading());
  std::vector<std::string> names;
  for (const auto& clip : own.PlayerClips) names.push_back(clip->name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "song"}));
  // MP3 stores whole blocks of samples with padding, so the decoded length is not exactly 0.5 s.
  EXPECT_NEAR(own.PlayerClips.front()->length(), 0.5f, 0.08f);
  EXPECT_TRUE(Logged("cant find audio"));
  EXPECT_TRUE(Logged("warning: PlayersMusic: \"broken.mp3\""));
}

TEST_F(PlayersMusicTest, AMissingOrEmptyFolderLoadsNothingAndTheOwnMusicStaysSilent) {
  // The missing folder ends at the directory check, the empty one after a listing without results.
  for (const fs::path& where : {folder / "missing", folder}) {
    SCOPED_TRACE(where.string());
    engine::KeyValueStore::global().setInt("setRadio", 1);
    // A radio entry is at hand, so silence proves that own music does not fall back on the radio.
    AddRadio("Radio", "Band", 30);
    PlayRandomClip& player = MakePlayer(where.string());
    engine.runFrames(5);
    EXPECT_TRUE(Own(player).PlayerClips.empty());
    EXPECT_FALSE(player.HasActiveClip());
    EXPECT_TRUE(played.empty());
    engine::GameObject::destroy(player.gameObject());
    engine.runFrames(1);
  }
}

TEST_F(PlayersMusicTest, TheFirstLoadedFileStartsPlayingWhileTheRestLoad) {
  engine::KeyValueStore::global().setInt("setRadio", 1);
  for (const char* f : {"1.mp3", "2.mp3", "3.mp3"}) musictest::WriteMp3(folder / f, 0.3f);
  PlayRandomClip& player = MakePlayer(folder.string());
  engine.runFrames(2);
  ASSERT_FALSE(played.empty());
  // Certain despite the random draw: the player draws as soon as the list holds one clip, and the
  // second arrives a frame later.
  EXPECT_EQ(played.front(), "1");
  EXPECT_EQ(player.GetMusicClipArtistName(), "Your Music");
}

}  // namespace
