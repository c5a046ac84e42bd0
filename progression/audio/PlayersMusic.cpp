/*
 * Lists a folder once at start, then decodes the names in a routine that appends each clip to
 * PlayerClips. PlayRandomClip reads that list while the routine still runs, so the first clip can
 * play before the rest are in. Files added to the folder later are not noticed.
 */
#include "progression/audio/PlayersMusic.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/storage/Files.h"

namespace {
constexpr std::string_view kExtension = ".mp3";

// The parameters are copies because the routine outlives start() and its locals. The component is
// looked up anew for each file, as it may be destroyed between frames.
engine::Routine LoadFiles(engine::Ptr<PlayersMusic> self, std::string folder, std::vector<std::string> files) {
  for (const std::string& file : files) {
    PlayersMusic* music = self.get();
    if (!music) co_return;
    if (auto clip = engine::AudioClip::load(folder + "/" + file, engine::AudioType::Mpeg)) {
      clip->setName(PlayersMusic::ClipName(file));
      music->PlayerClips.push_back(std::move(clip));
    } else {
      engine::Log::info("cant find audio");
      engine::Log::warning("PlayersMusic: \"" + file + "\" in " + folder + " does not play as MPEG audio: skipped");
    }
    co_await engine::nextFrame();
  }
}
}  // namespace

void PlayersMusic::start() {
  const std::string folder = _folder.empty() ? engine::DataFolders::writable() + "/" + kFolder : _folder;
  std::vector<std::string> files = MusicFiles(folder);
  if (files.empty()) return;
  _loading = startRoutine(LoadFiles(this, folder, std::move(files)), "LoadPlayersMusic");
}

std::vector<std::string> PlayersMusic::MusicFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from `ec`, so an entry that cannot be examined is skipped without ending the
    // listing.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    std::string name = it->path().filename().string();
    if (name.size() >= kExtension.size() && name.ends_with(kExtension)) files.push_back(std::move(name));
  }
  if (ec) engine::Log::warning("PlayersMusic: listing " + folder + " stopped: " + ec.message());
  // A directory iterator promises no order.
  std::sort(files.begin(), files.end());
  return files;
}

std::string PlayersMusic::ClipName(std::string fileName) {
  // The search resumes at the cut: "my.mp3 mix.mp3" becomes "my mix.mp3", then "my mix".
  for (auto at = fileName.find(kExtension); at != std::string::npos; at = fileName.find(kExtension, at))
    fileName.erase(at, kExtension.size());
  return fileName;
}
