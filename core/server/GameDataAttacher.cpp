#include "core/server/GameDataAttacher.h"

#include <cstdint>

#include "core/server/ServerScript.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Text.h"
#include "engine/ui/Graphic.h"

std::string GameDataAttacher::LabelText(const std::string& version, int playerID) {
  // Hexadecimal of the id's 32 bits, as the id is kept.
  auto bits = static_cast<std::int64_t>(static_cast<std::uint32_t>(playerID));
  return "v" + version + "     ID: " + engine::text::formatNumber(bits, "X");
}

void GameDataAttacher::awake() {
  auto* label = getComponent<engine::Text>();
  if (!label) return;
  LoadingScreen* screen = LoadingScreen::Instance.get();
  label->text = LabelText(screen ? screen->GetGameVersion() : std::string(), ServerScript::PlayerID);
}
