#include "core/server/ServerScript.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/Signing.h"
#include "engine/web/WebModule.h"

using engine::Log;

engine::Ptr<ServerScript> ServerScript::Instance;
int ServerScript::PlayerID = 0;
std::string ServerScript::PlayerUID;
engine::Event<const std::string&, const StatFields&> ServerScript::OnStat;
bool ServerScript::gameDataStarted_ = false;
bool ServerScript::probed_ = false;

namespace {
// Replies this short are looked at for the words "ban" and "error".
constexpr std::size_t kShortReply = 15;
}  // namespace

ServerScript::ServerScript() {
  handleMessage("CMD_clearcache", [this](const engine::MessageArgs& args) {
    std::vector<std::string> words;
    if (!args.empty())
      if (auto* w = std::any_cast<std::vector<std::string>>(&args[0])) words = *w;
    CMD_clearcache(words);
  });
}

ServerScript::~ServerScript() = default;

void ServerScript::configure(const engine::Settings& s) {
  phpServer = s.getString("phpServer", phpServer);
  mainPhpScript = s.getString("mainPhpScript", mainPhpScript);
  workWithoutInternet = s.getBool("workWithoutInternet", workWithoutInternet);
  maxRetransmitCount = static_cast<int>(s.getInt("maxRetransmitCount", maxRetransmitCount));
  signingPhraseFile = s.getString("signingPhraseFile", signingPhraseFile);
}

void ServerScript::awake() {
  if (Instance && Instance.get() != this) {
    engine::GameObject::destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void ServerScript::start() {
  if (Instance.get() != this) return;
  Log::info(engine::text::format("PHP: {0}", phpServer));
  std::string phrase = signingPhraseFile.empty() ? std::string() : engine::loadSigningPhrase(signingPhraseFile);
  if (phrase.empty()) Log::error("ServerScript: no signing phrase in the file named by signingPhraseFile");
  phpSecret = engine::phraseDigest(phrase);
  phrase.assign(phrase.size(), '\0');
  startRoutine(queueRoutine(), "queue");
}

void ServerScript::onDestroy() {
  // Queued requests and the one in flight are dropped without callbacks.
  for (auto& t : live_)
    if (t && !t->done()) t->abort();
  live_.clear();
  _sheduled.clear();
  if (Instance.get() == this || !Instance) Instance.reset();
}

void ServerScript::Request(int code, std::optional<ServerFields> fields, ServerCallback cb, bool isAsync) {
  enqueue(code, std::move(fields), cb ? AnyCallback(std::in_place_index<1>, std::move(cb)) : AnyCallback(), isAsync);
}

void ServerScript::Request(int code, std::optional<ServerFields> fields, ServerBytesCallback cb, bool isAsync) {
  enqueue(code, std::move(fields), cb ? AnyCallback(std::in_place_index<2>, std::move(cb)) : AnyCallback(), isAsync);
}

void ServerScript::enqueue(int code, std::optional<ServerFields> fields, AnyCallback cb, bool isAsync) {
  if (workWithoutInternet) return;
  engine::Routine r = requestRoutine(code, std::move(fields), std::move(cb));
  if (isAsync)
    startRoutine(std::move(r), "request");
  else
    _sheduled.push_back(std::move(r));
}

engine::Routine ServerScript::queueRoutine() {
  for (;;) {
    if (_sheduled.empty()) {
      co_await engine::waitSeconds(0.1f);  // scaled time: stands still at time scale 0
      continue;
    }
    engine::Routine next = std::move(_sheduled.front());
    _sheduled.pop_front();
    waitingForAnswer = true;
    co_await std::move(next);
    waitingForAnswer = false;
  }
}

void ServerScript::deliver(const AnyCallback& cb, const engine::WebTransfer& transfer) {
  try {
    if (auto* text = std::get_if<ServerCallback>(&cb))
      (*text)(transfer.text());
    else if (auto* bytes = std::get_if<ServerBytesCallback>(&cb))
      (*bytes)(transfer.body());
  } catch (const std::exception& e) {
    Log::exception(e.what());
  } catch (...) {
    Log::exception("unknown exception in a server callback");
  }
}

engine::Routine ServerScript::requestRoutine(int code, std::optional<ServerFields> given, AnyCallback cb) {
  waitingForAnswer = true;
  ServerFields fields = given ? std::move(*given) : ServerFields{};
  fields["requestCode"] = std::to_string(code);
  if (!secret_token.empty()) fields["token"] = secret_token;
  if (!fields.count("id") && PlayerID != 0) fields["id"] = std::to_string(PlayerID);
  engine::OptionalFields pairs(fields.begin(), fields.end());
  engine::SignedForm form = engine::signForm(pairs, phpSecret);

  int resends = 0;
  engine::WebTransport& transport = engine::WebModule::current().transport();
  engine::WebTransferPtr transfer = transport.postForm(serverUrl(), form.fields);
  live_.push_back(transfer);
  for (;;) {
    co_await engine::waitForTransfer(transfer);
    std::erase(live_, transfer);
    if (transfer->succeeded()) {
      const auto& body = transfer->body();
      if (body.size() <= kShortReply && transfer->text() == "ban") {
        Log::info("You are banned");
        co_return;
      }
      // Short "error..." replies reach the callback unchanged, like any other reply.
      deliver(cb, *transfer);
      waitingForAnswer = false;
      co_return;
    }
    if (transfer->networkFailure() && resends < maxRetransmitCount) {
      Log::error("Retransmit - isNetworkError ");
      ++resends;
      transfer = transport.postForm(serverUrl(), form.fields);
      live_.push_back(transfer);
      continue;
    }
    break;
  }
  // The resends ran out. With no resends allowed only a network failure counts: an HTTP error that
  // was never resent is not a lost connection.
  if (resends == maxRetransmitCount && (resends > 0 || transfer->networkFailure())) {
    Log::error("No internet connection");
    OnNetworkError.invoke();
  }
  if (transfer->status() == 406) OnProtocolError.invoke();
  if (transfer->httpError()) OnHttpError.invoke(code, transfer->status());
  Log::error(engine::text::format("Error: {0} Result: {1} D: {2}", transfer->error(),
                                  engine::webOutcomeName(transfer->outcome()), transfer->text()));
}

void ServerScript::CMD_clearcache(const std::vector<std::string>&) {
  engine::KeyValueStore::global().deleteAll();
  std::error_code ec;
  std::filesystem::remove_all(cacheFolder(), ec);
  resources_.clear();
  Log::info("Cache reset");
}

void ServerScript::onLogin(const std::string& reply) {
  auto j = engine::parseJson(reply, "login reply");
  if (j && j->is_object() && j->contains("ok")) {
    const auto& ok = (*j)["ok"];
    if ((ok.is_boolean() && !ok.get<bool>()) || engine::jsonAsText(ok) == "false" || engine::jsonAsText(ok) == "0")
      Log::info("Bad login!");
  }
}
