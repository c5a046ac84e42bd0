#include "core/startup/ConnectionErrorHandler.h"

#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/services/Services.h"

namespace {
MessagePanel* panel() {
  MessagePanel* p = MessagePanel::Instance.get();
  if (!p) engine::Log::error("No message panel to show the server's failure");
  return p;
}
}  // namespace

void ConnectionErrorHandler::LoginFailed() {
  MessagePanel* p = panel();
  if (!p) return;
  p->Open(MessagePanel::MessageType::NoInternetConnectionForLogin, "continue");
  p->AddListenerToButton(&ConnectionErrorHandler::TryToLoginAgain);
}

void ConnectionErrorHandler::TryToLoginAgain() {
  if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->Login();
}

void ConnectionErrorHandler::GameNeedsUpdate() {
  MessagePanel* p = panel();
  if (!p) return;
  p->Open(MessagePanel::MessageType::UpdateGame, "update");
  p->AddListenerToButton(&ConnectionErrorHandler::OpenGameStorePage);
}

void ConnectionErrorHandler::OpenGameStorePage() {
  engine::Links::get().openUrl(engine::Settings::global().getString("platform.playStoreUrl"));
}
