#include "core/platform/LoadingScreenGameParams.h"

#include "core/localization/LocalizeUtils.h"
#include "core/server/ServerScript.h"
#include "engine/storage/Files.h"

const char* localeName(LocaleEnum locale) {
  switch (locale) {
    case LocaleEnum::BAD: return "BAD";
    case LocaleEnum::en_US: return "en_US";
    case LocaleEnum::ru_RU: return "ru_RU";
    case LocaleEnum::pt_PT: return "pt_PT";
    case LocaleEnum::fr_FR: return "fr_FR";
    case LocaleEnum::es_ES: return "es_ES";
    case LocaleEnum::tr_TR: return "tr_TR";
  }
  return "BAD";
}

LocaleEnum localeForLanguage(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::French: return LocaleEnum::fr_FR;
    case SystemLanguage::Portuguese: return LocaleEnum::pt_PT;
    case SystemLanguage::Russian: return LocaleEnum::ru_RU;
    case SystemLanguage::Spanish: return LocaleEnum::es_ES;
    default: return LocaleEnum::en_US;
  }
}

LoadingScreenGameParams::LoadingScreenGameParams() : STM(std::make_unique<ServerTracksManager>()) {}

void LoadingScreenGameParams::OnBeforeSceneLoadRuntimeMethod() {
  PlatformGlobals::SetGPS(std::make_unique<LoadingScreenGameParams>());
}

int LoadingScreenGameParams::playerId() { return ServerScript::PlayerID; }

void LoadingScreenGameParams::SetLocale(SystemLanguage language) {
  LocaleEnum locale = localeForLanguage(language);
  if (locale == _locale) return;
  auto text = engine::TextResources::load(std::string(kLocaleFolder) + localeName(locale));
  if (!text) return;  // the old table stays
  LocalizeUtils::load(std::string_view(*text), false);
  _locale = locale;
  PlatformGlobals::SendMonoMessage("OnLocalize");
}
