#pragma once
// The built-in radio and the named sound sets.
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ObjectRef.h"
#include "engine/base/Random.h"

struct MusicClip {
  std::string Name;
  std::string Artist;
  AudioClipRef Clip;
  template <class V> void fields(V& v) { v("Name", Name); v("Artist", Artist); v("Clip", Clip); }
};
struct SoundsNamePair {
  std::string Name;
  std::vector<AudioClipRef> Clips;
  template <class V> void fields(V& v) { v("Name", Name); v("Clips", Clips); }
};

class SoundsContainer : public ConfigAsset {
 public:
  std::vector<MusicClip> MusicClips;
  std::vector<SoundsNamePair> SoundsPair;
  float DefaultMusicSound = 0.5f;  // music volume while "s_music" is not stored

  // The next radio clip. Until the tutorial is finished the first clip named "Apex" plays once per radio
  // player (`tutorialMusicPlayed` is that player's flag); otherwise a uniformly drawn clip. Nothing when
  // the radio holds no clip.
  const AudioClipRef* RandomMusicClip(bool tutorialFinished, bool& tutorialMusicPlayed,
                                      engine::Random& random = engine::Random::global()) const;
  // Element `index` of the first set with that name; nothing when no set has the name. The caller keeps
  // the index inside the set; debug builds check it, release builds give nothing outside it.
  const AudioClipRef* IndexClip(const std::string& pairName, int index) const;
  // A uniformly drawn clip of the first set with that name; nothing when none has it (or it is empty).
  const AudioClipRef* RandomClip(const std::string& pairName, engine::Random& random = engine::Random::global()) const;
  // The first set with that name; nothing when none.
  const SoundsNamePair* FindSet(const std::string& pairName) const;

  template <class V> void fields(V& v) { v("MusicClips", MusicClips); v("SoundsPair", SoundsPair); v("DefaultMusicSound", DefaultMusicSound); }
};
