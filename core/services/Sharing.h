#pragma once
// The platform's share sheet with a localized subject and body, and the duel invitation for the track
// just driven.
#include <optional>
#include <string>

#include "engine/scene/Component.h"

class Sharing {
 public:
  struct SharingMessageData {
    std::optional<std::string> Containment;  // the link
    std::string SubjectLocaleKey;
    std::string BodyLocaleKey;
    std::optional<std::string> Additional;  // the one format argument of both texts
  };
  // Plain text: the subject and body texts (formatted with `Additional` when given), the body followed
  // by a line break and the link. Nothing but a warning without a link.
  static void ShareMessage(const SharingMessageData& data);
};

// On the finish screen.
class ShareDuel : public engine::Component {
 public:
  void CreateDuel();
  // [own player id, owner, track]: the shared track's owner and slot when the run's track came from
  // the server, else owner 0 and the run's track id.
  static std::string BuildLink();
};
