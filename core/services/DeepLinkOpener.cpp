#include "core/services/DeepLinkOpener.h"

#include "core/data/Zelm.h"
#include "core/services/ObjectsHolderScript.h"
#include "editor/sharing/DeepLinkScenarios.h"
#include "engine/base/Log.h"

namespace {

bool isSchemeChar(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Links are outside data: only their start goes to the log.
std::string shown(std::string_view link) {
  constexpr std::size_t kShown = 256;
  return link.size() > kShown ? std::string(link.substr(0, kShown)) + "..." : std::string(link);
}

}  // namespace

std::optional<std::string> DeepLinkOpener::AbsolutePath(std::string_view url) {
  std::size_t colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i)
    if (!isSchemeChar(url[i], i == 0)) return std::nullopt;
  std::string_view rest = url.substr(colon + 1);
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    std::size_t end = rest.find_first_of("/?#");
    if (end == 0 || rest.empty()) return std::nullopt;  // no host
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  std::string_view path = rest.substr(0, rest.find_first_of("?#"));
  return std::string(path.empty() ? "/" : path);
}

void DeepLinkOpener::Dispatch(const std::string& link) {
  auto path = AbsolutePath(link);
  if (!path) {
    engine::Log::warning("Deep link is not an absolute address, ignored: " + shown(link));
    return;
  }
  while (!path->empty() && path->back() == '/') path->pop_back();
  const bool map = *path == "/map";
  const bool duel = *path == "/duel";
  if (!map && !duel) return;
  std::size_t q = link.find('?');
  if (q == std::string::npos) {
    engine::Log::warning("Deep link without a query, ignored: " + shown(link));
    return;
  }
  std::size_t end = link.find('?', q + 1);
  std::string query = link.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
  if (map) DeepLinkScenarios::ExecuteMapScenario(query);
  else DeepLinkScenarios::ExecuteShareDuelScenario(query);
}

bool DeepLinkOpener::Execute(engine::Component& sender) {
  sender.startRoutine(DeepLinkOpen(), "DeepLinkOpen");
  return Zelm::OH && !Zelm::OH->deepLinks().empty();
}

engine::Routine DeepLinkOpener::DeepLinkOpen() {
  co_await engine::nextFrame();
  if (!Zelm::OH || Zelm::OH->deepLinks().empty()) co_return;
  std::string link = std::move(Zelm::OH->deepLinks().back());
  Zelm::OH->deepLinks().pop_back();
  Dispatch(link);
  if (Zelm::OH) Zelm::OH->deepLinks().clear();  // links older than the newest are dropped
}
