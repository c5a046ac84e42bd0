#pragma once
// The music player's test set-up: a fresh store and main mixer, a seeded random source, radio entries
// and own clips made in memory (silent clips of a given length), MP3 files written at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config/SoundsContainer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/audio/PlayRandomClip.h"
#include "progression/audio/PlayersMusic.h"

namespace musictest {

inline constexpr int kRate = 8000;

// A silent mono clip of that length.
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
  return engine::AudioClip::create(name, static_cast<int>(std::lround(seconds * kRate)), 1, kRate);
}

// A short MP3 of a tone, written with the engine's writer.
inline void WriteMp3(const std::filesystem::path& file, float seconds, float hz = 440) {
  const int rate = 22050;
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * rate), 1, rate);
  std::vector<float> data(static_cast<std::size_t>(clip->samples()));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = 0.4f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
  clip->setData(data, 0);
  ASSERT_TRUE(clip->save(file.string(), engine::AudioType::Mpeg));
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::KeyValueStore::global().setInt("tutorial_finished", 1);
    engine::AudioMixer::setMain(nullptr);  // a fresh main mixer, with the game's layout
    engine::Random::seedGlobal(27);
  }
  void TearDown() override { engine::AudioMixer::setMain(nullptr); }

  // A radio entry whose clip the asset table resolves.
  std::shared_ptr<engine::AudioClip> AddRadio(const std::string& name, const std::string& artist, float seconds,
                                              std::shared_ptr<engine::AudioClip> shared = nullptr) {
    auto clip = shared ? shared : Clip(name, seconds);
    MusicClip entry;
    entry.Name = name;
    entry.Artist = artist;
    entry.Clip.path = "test/music/" + clip->name() + ".wav";
    entry.Clip.guid = "test-music-" + clip->name();
    engine::AssetTable::add(entry.Clip.path, entry.Clip.guid, clip);
    sounds.MusicClips.push_back(entry);
    return clip;
  }

  // The persistent music object: its source, the own music (from `folder`) and the player.
  PlayRandomClip& MakePlayer(const std::string& folder = "/nonexistent/vlradio") {
    auto& go = engine::GameObject::create("MusicPlayer");
    go.addComponent<engine::AudioSource>();
    go.addComponent<PlayersMusic>()._folder = folder;
    auto& player = go.addComponent<PlayRandomClip>();
    player._soundsContainer = &sounds;
    engine::Ptr<PlayRandomClip> p = &player;
    player.OnNewClipPlayed.subscribe([this, p] {
      if (p.get()) played.push_back(p->GetMusicClipName());
    });
    return player;
  }
  static PlayersMusic& Own(PlayRandomClip& player) { return *player.getComponent<PlayersMusic>(); }

  SoundsContainer sounds;
  engine::Engine engine;
  std::vector<std::string> played;  // names of the clips started, in order
};

}  // namespace musictest
