/*
 * Builds the finish row and the standings row as small object trees and points each widget's
 * fields at the matching children. Both templates use the label and image helpers, and
 * RegisterTemplates has to run before a row is instantiated by its path.
 */
#include "race/screens/ResultRows.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;

namespace {
engine::Text* label(GameObject& parent, const char* name) {
  return &GameObject::createChild(parent, name).addComponent<engine::Text>();
}
// Inactive images are the role backgrounds; setting the state on the object hides whatever else it
// carries too.
engine::Image* image(GameObject& parent, const char* name, bool active = true) {
  GameObject& go = GameObject::createChild(parent, name);
  go.setActive(active);
  return &go.addComponent<engine::Image>();
}
}  // namespace

void ResultRows::RegisterTemplates() {
  engine::Templates::registerTemplate(kPlayerFinishItem, [](GameObject& root) {
    root.setName("PlayerFinishItem");
    root.addComponent<engine::RectTransform>().sizeDelta = {900, 40};
    auto& row = root.addComponent<PlayerFinishItem>();
    row.backgroundBaseBlack = image(root, "BaseBlack");
    row.backgroundCurrentTime = {image(root, "CurrentTime", false)};
    row.backgroundPersonalRecord = {image(root, "PersonalRecord", false)};
    row.placeText = label(root, "Place");
    row.medalIcon = image(root, "Medal");
    row.playerNameText = label(root, "Name");
    row.carIcon = image(root, "CarIcon");
    row.carNameText = label(root, "CarName");
    // The letter is a child of the tinted image's object, so the two move together.
    GameObject& carClass = GameObject::createChild(root, "CarClass");
    row.carClassColors = {&carClass.addComponent<engine::Image>()};
    row.carClassText = label(carClass, "Letter");
    GameObject& rating = GameObject::createChild(root, "CarRating");
    row.carRatingColor = &rating.addComponent<engine::Image>();
    row.carRatingText = label(rating, "Value");
    row.timeText = label(root, "Time");
    // The badge is found as the parent of the delta text, so the text must stay its direct child.
    GameObject& badge = GameObject::createChild(root, "DeltaBadge");
    badge.addComponent<engine::Image>();
    row.deltaTimeText = label(badge, "Delta");
  });
  engine::Templates::registerTemplate(kHUDPlayerItem, [](GameObject& root) {
    root.setName("HUDPlayerItem");
    // Rows 40 high, set 45 apart by the standings panel, leave a gap of 5 units.
    root.addComponent<engine::RectTransform>().sizeDelta = {300, 40};
    auto& row = root.addComponent<HUDPlayerItem>();
    row.backgroundCurrentTime = {image(root, "CurrentTime", false)};
    row.backgroundPersonalRecord = {image(root, "PersonalRecord", false)};
    row.placeText = label(root, "Place");
    row.medalIcon = image(root, "Medal");
    row.playerNameText = label(root, "Name");
    row.timeText = label(root, "Time");
  });
}
