#pragma once
// Dispatches the newest waiting share link: "/map" and "/duel" links go to the link scenarios; older
// links are dropped. Made by the menu start-up, which runs it when the menu starts and at every
// "DeepLinkOpen" broadcast.
#include <optional>
#include <string>
#include <string_view>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class DeepLinkOpener {
 public:
  // Starts the dispatch on `sender`, one frame later; true when links are waiting now.
  bool Execute(engine::Component& sender);

  static engine::Routine DeepLinkOpen();
  // One link: its path, without trailing "/", picks the scenario; the query is the text after the
  // first "?" up to the next "?". A link that is not an absolute address, or a "/map" or "/duel" link
  // without "?", is logged and ignored.
  static void Dispatch(const std::string& link);

  // The path of an absolute address ("scheme:" then "//authority" and the path, or the path alone);
  // nothing when the text is no absolute address.
  static std::optional<std::string> AbsolutePath(std::string_view url);
};
