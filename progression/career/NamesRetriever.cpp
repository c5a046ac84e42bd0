/*
 * Turns stored values into the strings the player sees. List names go through `Localize` and leave
 * in upper case, the title of the current run is read from the shared `TrackDataBus` record, and
 * prices are cut to a number with a suffix. The record must already describe the run when its
 * title is asked for, because the launch source stored there decides which names are used.
 */
#include "progression/career/NamesRetriever.h"

#include <cstdint>
#include <cstdio>

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/localization/Localize.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/ui/Unicode.h"
#include "race/run/TrackDataBus.h"

// The localization key is built from the cup's position in the config, not from its name: a cup at
// index 2 is looked up as "career_cup[2]". Reordering `LevelsLists` therefore changes which title
// a cup gets. The first entry with a matching name wins.
std::string CupNamesHolder::GetLocalizedCupName(const std::string& cupNameOriginal) {
  std::string key;
  if (auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>())
    for (std::size_t i = 0; i < levels->LevelsLists.size(); ++i)
      if (levels->LevelsLists[i].Name == cupNameOriginal) {
        key = "career_cup[" + std::to_string(i) + "]";
        break;
      }
  std::string text;
  if (!Localize::TryT(key, std::nullopt, text)) return {};
  return engine::ui::toUpper(text);
}

std::string CupNamesHolder::CustomTracks() { return engine::ui::toUpper(Localize::T("custom_tracks")); }
std::string CupNamesHolder::FastRace() { return engine::ui::toUpper(Localize::T("fast_race")); }
std::string CupNamesHolder::FastDrift() { return engine::ui::toUpper(Localize::T("fast_drift")); }

std::string NamesRetriever::GetBiomeSceneName(BiomeType biome) {
  return biome == BiomeType::Day ? "Track_day" : "Track_night";
}

std::array<std::string, 2> NamesRetriever::GetTrack_TListNames() {
  const TrackData& run = TrackDataBus::Instance().Data;
  // The list name starts out empty, so a launch source without a case below leaves it empty.
  std::array<std::string, 2> names{run.TrackName, ""};
  switch (run.TrackLoaderCaller) {
    case TrackLoaderCaller::Daily:
      names[1] = run.CustomData.TrackType != TrackType::Race ? CupNamesHolder::FastDrift() : CupNamesHolder::FastRace();
      break;
    case TrackLoaderCaller::CustomTracks:
      if (run.IsTrackFromServer) {
        names[1] = CupNamesHolder::CustomTracks();
        // The shared track's share code: owner and slot digits as one number, in hexadecimal.
        const auto shared = ServerTrackLoader::GetLastSTD();
        std::int64_t code = 0;
        // Owner and slot are joined as text before parsing: "57" and "3" give 573, shown as
        // "ID:23D".
        if (engine::text::tryParse(shared.Owner + shared.Slot, code) && code >= 0) {
          char hex[24];
          std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(code));
          names[0] = std::string("ID:") + hex;
        } else {
          engine::Log::warning("NamesRetriever: the shared track's owner '" + shared.Owner + "' and slot '" +
                               shared.Slot + "' make no share code; the track's name is shown");
        }
        break;
      }
      // A custom track that did not come from the server takes its list name the way a menu run
      // does.
      [[fallthrough]];
    case TrackLoaderCaller::Menu:
      names[1] = run.TrackMenuCaller == MenuCaller::Carrier ? CupNamesHolder::GetLocalizedCupName(run.TrackListName)
                                                           : CupNamesHolder::CustomTracks();
      break;
    case TrackLoaderCaller::Editor:
      names[1] = CupNamesHolder::CustomTracks();
      break;
  }
  return names;
}

std::string NamesRetriever::ShortenNumber(long long number) {
  if (number < 10000) return std::to_string(number);
  static const char* kSuffixes[] = {"K", "M", "B", "T"};
  double quotient = static_cast<double>(number) / 1000.0;
  int divisions = 1;
  // Each pass moves one suffix up, so 1250000000 goes 1250000, 1250, 1.25 with `divisions` at 3,
  // which picks "B". The bound of 4 keeps the index inside the suffix table, and larger values
  // stay in "T", as in "5000T".
  while (quotient >= 1000.0 && divisions < 4) {
    quotient /= 1000.0;
    ++divisions;
  }
  // At most two decimals, a last 5 rounding away from zero, no trailing zeros ("12.5K", "12.35K").
  const std::string shown = engine::text::formatNumber(quotient, "0.##");
  return shown + kSuffixes[divisions - 1];
}
