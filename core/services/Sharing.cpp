#include "core/services/Sharing.h"

#include <array>

#include "core/localization/Localize.h"
#include "core/server/ServerScript.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/ui/Clipboard.h"
#include "race/run/TrackDataBus.h"

void Sharing::ShareMessage(const SharingMessageData& data) {
  if (!data.Containment || data.Containment->empty()) {
    engine::Log::warning("No containment available to share");
    return;
  }
  engine::SharedItem item;
  if (data.Additional) {
    item.subject = Localize::Format(data.SubjectLocaleKey, *data.Additional);
    item.body = Localize::Format(data.BodyLocaleKey, *data.Additional);
  } else {
    item.subject = Localize::T(data.SubjectLocaleKey);
    item.body = Localize::T(data.BodyLocaleKey);
  }
  item.body += "\n" + *data.Containment;  // a share without its link would say nothing
  item.mimeType = "text/plain";
  engine::ShareSheet::share(std::move(item));
}

std::string ShareDuel::BuildLink() {
  const TrackData& run = TrackDataBus::Instance().Data;
  int owner = 0, track = run.TrackID;
  // A duel link to a built-in track also runs as CustomTracks, with the last shared track's record
  // still kept: only a track that came from the server has an owner.
  if (run.TrackLoaderCaller == TrackLoaderCaller::CustomTracks && run.IsTrackFromServer) {
    ServerTrackLoader::ServerTrackData last = ServerTrackLoader::GetLastSTD();
    int o = 0, s = 0;
    if (engine::text::tryParse(last.Owner, o) && engine::text::tryParse(last.Slot, s)) {
      owner = o;
      track = s;
    } else {
      engine::Log::warning("ShareDuel: the shared track's owner '" + last.Owner + "' and slot '" + last.Slot +
                           "' are no numbers, sharing track " + std::to_string(run.TrackID));
    }
  }
  const std::array<int, 3> ids{ServerScript::PlayerID, owner, track};
  return DeepLinkBuilder::BuildDeepLink(DeepLinkCase::ShareDuel, ids);
}

void ShareDuel::CreateDuel() {
  std::string link = BuildLink();
  engine::Log::info("Link for duel: " + link);
  Sharing::ShareMessage({link, "share_duel_subject", "share_duel_body", TrackDataBus::Instance().Data.TrackName});
}
