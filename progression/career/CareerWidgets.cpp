/*
 * Fills shared parts of the career widgets from the InterfaceConfig, which is looked up again on
 * each call. ShowTrackType passes the config's icon reference through SpriteOf, so an unresolved
 * reference ends as an empty sprite. Empty widget pointers are skipped.
 */
#include "progression/career/CareerWidgets.h"

#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace CareerWidgets {

std::shared_ptr<engine::Sprite> SpriteOf(const TexureRef* ref) {
  std::shared_ptr<engine::Texture2D> texture = ref ? ref->texture2D() : nullptr;
  return texture ? engine::Sprite::create(texture) : nullptr;
}

void ShowTrackType(engine::Image* icon, const std::vector<engine::Ptr<engine::Image>>& images, TrackType type,
                   std::initializer_list<std::size_t> colourIndex) {
  const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  if (icon) icon->setSprite(ui ? SpriteOf(ui->GetTrackTypeIcon(type)) : nullptr);
  // Without a config the icon has just lost its sprite, while the images keep the colours they
  // had.
  if (!ui) return;
  std::size_t k = 0;
  for (std::size_t colour : colourIndex) {
    if (k >= images.size()) break;
    // k also moves past an empty pointer, so places stay paired: with {0, 1, 2} and an empty
    // second image, the third still gets colour 2.
    if (engine::Image* image = images[k++].get()) image->color = ui->GetTrackTypeColor(type, colour);
  }
}

void TintByClass(const std::vector<engine::Ptr<engine::Image>>& images, CarRatingLetter letter) {
  const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  const engine::Color color = ui ? ui->GetColorByClass(letter) : engine::Color::white();
  for (const auto& image : images)
    if (engine::Image* i = image.get()) i->color = color;
}

void SetActive(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (auto* g = go.get()) g->setActive(on);
}

}  // namespace CareerWidgets
