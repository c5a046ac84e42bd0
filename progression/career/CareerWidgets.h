#pragma once
// What the career's tiles, cup buttons and level popup fill alike: a picture from a texture reference, the
// track-type icon with its colours.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"

class TexureRef;
namespace engine {
class GameObject;
class Image;
class Sprite;
}  // namespace engine

namespace CareerWidgets {

// The whole texture as a sprite; nothing for no reference or one that resolves to nothing.
std::shared_ptr<engine::Sprite> SpriteOf(const TexureRef* ref);
// The icon gets the type's icon; image k of `images` gets colour colourIndex[k] of the type's set
// (transparent black past the set). Images beyond the list of indices are left alone.
void ShowTrackType(engine::Image* icon, const std::vector<engine::Ptr<engine::Image>>& images, TrackType type,
                   std::initializer_list<std::size_t> colourIndex);
// Every image tinted with the class colour of the letter.
void TintByClass(const std::vector<engine::Ptr<engine::Image>>& images, CarRatingLetter letter);
void SetActive(const engine::Ptr<engine::GameObject>& go, bool on);

}  // namespace CareerWidgets
