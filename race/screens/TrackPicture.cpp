/*
 * Reads a track's picture from the read-only folder and widens a rect to suit it. Read reports
 * failure by a null texture, which lets the caller try another format.
 */
#include "race/screens/TrackPicture.h"

#include "editor/levels/TrackFileName.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "engine/ui/RectTransform.h"
#include "race/records/PlayerPath.h"

namespace TrackPicture {

std::shared_ptr<engine::Texture2D> Read(const std::string& trackName, const std::string& format) {
  const std::optional<std::string> file = TrackFileName::Make(trackName, "." + format);
  if (!file) return nullptr;  // logged by Make
  engine::FileResult result = engine::FileRequest::get(PlayerPath::SAPath() + "/" + *file);
  if (!result.ok) return nullptr;
  // The 2 by 2 size is just a start; loadImage brings in the picture's own size.
  auto texture = engine::Texture2D::create(2, 2, *file);
  if (!texture->loadImage(result.bytes)) {
    engine::Log::warning("TrackPicture: the track picture " + *file + " does not read");
    return nullptr;
  }
  return texture;
}

void FitWide(engine::RectTransform& rect, const engine::Texture& texture) {
  if (texture.width() <= texture.height() || texture.height() <= 0) return;
  const engine::Vector2 size = rect.size();
  rect.pivot.x = 0;
  // Half the width is the distance from a centred pivot to the left edge. A 100 wide rect at x 10
  // has that edge at -40, which becomes the new x.
  rect.anchoredPosition.x -= size.x / 2;
  rect.setSizeWithCurrentAnchors(
      {static_cast<float>(texture.width()) / static_cast<float>(texture.height()) * size.x, size.y});
}

}  // namespace TrackPicture
