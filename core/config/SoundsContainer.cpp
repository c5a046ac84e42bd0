#include "core/config/SoundsContainer.h"

#include <cassert>

#include "engine/base/Error.h"

const SoundsNamePair* SoundsContainer::FindSet(const std::string& pairName) const {
  for (const auto& set : SoundsPair)
    if (set.Name == pairName) return &set;
  return nullptr;
}

const AudioClipRef* SoundsContainer::RandomMusicClip(bool tutorialFinished, bool& tutorialMusicPlayed,
                                                     engine::Random& random) const {
  if (!tutorialFinished && !tutorialMusicPlayed) {
    for (const auto& clip : MusicClips)
      if (clip.Name == "Apex") {
        tutorialMusicPlayed = true;
        return &clip.Clip;
      }
  }
  if (MusicClips.empty()) return nullptr;
  return &MusicClips[static_cast<std::size_t>(random.range(0, static_cast<int>(MusicClips.size())))].Clip;
}

const AudioClipRef* SoundsContainer::IndexClip(const std::string& pairName, int index) const {
  const auto* set = FindSet(pairName);
  if (!set) return nullptr;
  assert(index >= 0 && static_cast<std::size_t>(index) < set->Clips.size() && "IndexClip index outside its set");
  return engine::checkedAt(set->Clips, index);
}

const AudioClipRef* SoundsContainer::RandomClip(const std::string& pairName, engine::Random& random) const {
  const auto* set = FindSet(pairName);
  if (!set || set->Clips.empty()) return nullptr;
  return &set->Clips[static_cast<std::size_t>(random.range(0, static_cast<int>(set->Clips.size())))];
}
