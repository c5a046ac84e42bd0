#pragma once
// The game's own game-parameters object: loads the locale table that matches a device language and
// owns the player's shared-track slot manager.
#include <memory>

#include "core/platform/PlatformGlobals.h"
#include "editor/sharing/ServerTracksManager.h"

enum class LocaleEnum { BAD = -1, en_US = 0, ru_RU = 1, pt_PT = 2, fr_FR = 3, es_ES = 4, tr_TR = 5 };
// The value's name, which is also the name of its table's text resource; "BAD" for BAD.
const char* localeName(LocaleEnum locale);
// The locale a (narrowed) device language gets: French, Portuguese, Russian, Spanish, else English.
LocaleEnum localeForLanguage(SystemLanguage language);

class LoadingScreenGameParams : public GPSClass {
 public:
  LoadingScreenGameParams();

  // Run once before the first scene loads: installs a new object of this kind as the GPS.
  static void OnBeforeSceneLoadRuntimeMethod();

  int playerId() override;
  // Loads the language's table unless it is the one loaded last; broadcasts "OnLocalize" after a load.
  void SetLocale(SystemLanguage language) override;

  LocaleEnum _locale = LocaleEnum::BAD;
  std::unique_ptr<ServerTracksManager> STM;

  // Where the tables live among the text resources ("locale/en_US").
  static constexpr const char* kLocaleFolder = "locale/";
};
