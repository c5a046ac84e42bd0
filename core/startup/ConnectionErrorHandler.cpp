#include "core/startup/ConnectionErrorHandler.h"

#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/services/Services.h"

namespace {
// The information panel of that kind, whose button runs the action.
void open(MessagePanel::MessageType type, const char* captionKey, void (*action)()) {
  MessagePanel* panel = MessagePanel::Instance.get();
  if (!panel) {
    engine::Log::error("No message panel to show the server's failure");
    return;
  }
  panel->Open(type, captionKey);
  panel->AddListenerToButton(action);
}
}  // namespace

void ConnectionErrorHandler::LoginFailed() {
  open(MessagePanel::MessageType::NoInternetConnectionForLogin, "continue", &ConnectionErrorHandler::TryToLoginAgain);
}

void ConnectionErrorHandler::TryToLoginAgain() {
  if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->Login();
}

void ConnectionErrorHandler::GameNeedsUpdate() {
  open(MessagePanel::MessageType::UpdateGame, "update", &ConnectionErrorHandler::OpenGameStorePage);
}

void ConnectionErrorHandler::OpenGameStorePage() {
  engine::Links::get().openUrl(engine::Settings::global().getString("platform.playStoreUrl"));
}
