/*
 * Shows a warning and has a routine hide it again; Open and Close share that routine's handle, so
 * at most one closing is pending.
 */
#include "vehicle/run/WarningMessage.h"

#include "core/localization/Localize.h"
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

void WarningMessage::Open(WarningMessageType type) {
  // An earlier warning's closer would otherwise hide the new one too soon.
  _closer.stop();
  gameObject().setActive(true);
  const WarningMessageBody* found = nullptr;
  for (const auto& body : MessageBodies)
    if (body.MessageType == type) {
      found = &body;
      // The first body of a type wins over later duplicates.
      break;
    }
  if (!found)
    engine::Log::warning("WarningMessage has no body for type " + std::to_string(static_cast<int>(type)) + ": empty text");
  if (engine::Text* text = warningMessageText.get()) text->text = found ? Localize::T(found->LocaleKey) : std::string();
  _closer = startRoutine(Closer(this), "Closer");
}

void WarningMessage::Close() {
  _closer.stop();
  gameObject().setActive(false);
}

engine::Routine WarningMessage::Closer(WarningMessage* self) {
  co_await engine::waitSeconds(1);
  self->Close();
}
