#include "core/server/Session.h"

#include "core/platform/PlatformGlobals.h"
#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Json.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

engine::Ptr<Session> Session::Instance;
std::optional<double> Session::s_startedAt;

namespace {
// A reply of the account deletion that tells of a failure: "error" and the like.
bool isErrorReply(const std::string& reply) { return reply.size() <= 15 && reply.rfind("error", 0) == 0; }
}  // namespace

void Session::awake() {
  s_startedAt = engine::Time::realtimeSinceStartup();
  Instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void Session::start() { startRoutine(CheckLoop(), "CheckSession"); }

void Session::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

float Session::tickCount() {
  if (!s_startedAt) return 0;
  return static_cast<float>(engine::Time::realtimeSinceStartup() - *s_startedAt);
}

engine::Routine Session::CheckLoop() {
  for (;;) {
    co_await engine::waitSeconds(static_cast<float>(_sessionCheckIntervalSec));
    CheckSession();
  }
}

void Session::onApplicationFocus(bool focused) {
  if (focused && tickCount() - _lastValidSession > static_cast<float>(_sessionCheckIntervalSec)) CheckSession();
}

void Session::CheckSession() {
  ServerScript* client = ServerScript::Instance.get();
  if (ServerScript::PlayerID == 0 || !client) return;
  engine::Ptr<Session> self = this;
  client->Request(600, std::nullopt, [self](const std::string& reply) {
    if (Session* s = self.get()) s->OnCheckReply(reply);
  });
}

bool Session::OnCheckReply(const std::string& reply) {
  if (reply == "false") return false;
  auto j = engine::parseJson(reply, "session check");
  if (!j || !j->is_object()) throw engine::GameError("the session check reply is not a JSON object");
  _lastValidSession = tickCount();
  if (j->contains("state")) {
    int state = -1;
    if (engine::text::tryParse(engine::jsonAsText((*j)["state"]), state) && state == 0) ResetSession();
  }
  return true;
}

void Session::DeleteAccount() {
  ServerScript* client = ServerScript::Instance.get();
  if (ServerScript::PlayerID == 0 || !client) return;
  engine::Ptr<Session> self = this;
  client->Request(102, std::nullopt, [self](const std::string& reply) {
    engine::Log::info("Delete account: " + reply);
    // An error reply deleted nothing on the server: wiping the device then would lose the profile here.
    if (isErrorReply(reply)) {
      engine::Log::error("The server did not delete the account; nothing is deleted");
      return;
    }
    engine::KeyValueStore::global().deleteAll();
    if (Session* s = self.get()) s->ResetSession();
  });
}

void Session::DestroyDDOLObjects() {
  engine::Scene* scene = gameObject().scene();
  if (!scene) return;
  engine::GameObject* platformRoot = nullptr;
  if (auto* platform = dynamic_cast<engine::Component*>(PlatformGlobals::SN)) {
    engine::Transform* t = &platform->transform();
    while (t->parent()) t = t->parent();
    platformRoot = &t->gameObject();
  }
  for (engine::GameObject* root : scene->rootObjects()) {
    if (root == &gameObject() || root == platformRoot) continue;
    engine::GameObject::destroy(root);
  }
}

void Session::ResetSession() {
  DestroyDDOLObjects();
  engine::GameObject::destroy(gameObject());
  engine::Engine::current().scenes().loadScene(kFirstScene);
}
