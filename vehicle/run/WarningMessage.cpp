#include "vehicle/run/WarningMessage.h"

#include "core/localization/Localize.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

void WarningMessage::Open(WarningMessageType type) {
  _closer.stop();
  gameObject().setActive(true);
  if (engine::Text* text = warningMessageText.get())
    for (const auto& body : MessageBodies)
      if (body.MessageType == type) {
        text->text = Localize::T(body.LocaleKey);
        break;
      }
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
