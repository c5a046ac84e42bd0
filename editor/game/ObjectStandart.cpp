/*
 * After a frame or a given delay, opens two categories of the browser under `parent` and clicks
 * one object entry. awake chooses the category by track type; standart lists the descendants once,
 * then makes three passes over that list: the category, a "Road" category, the object. Each pass
 * stops at its first match, and a pass without one changes nothing.
 */
#include "editor/game/ObjectStandart.h"

#include <vector>

#include "editor/kit/LE_ObjectPrefabNode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<ObjectStandart> ObjectStandart::Instance;

namespace {
// Parents come before their children, in depth-first order; positions in this list are what
// kRoadSearchStart counts.
void descendants(engine::GameObject& go, std::vector<engine::GameObject*>& out) {
  for (engine::Transform* child : go.transform().children()) {
    out.push_back(&child->gameObject());
    descendants(child->gameObject(), out);
  }
}

bool firstTextIs(const engine::GameObject& go, const std::string& text) {
  const engine::Text* t = go.getComponentInChildren<engine::Text>(true);
  return t && t->text == text;
}

void foldOut(engine::GameObject& category) {
  if (engine::Toggle* toggle = category.getComponentInChildren<engine::Toggle>(true)) toggle->setIsOn(false);
}
}  // namespace

void ObjectStandart::awake() {
  Instance = this;
  switch (TrackDataBus::Instance().Data.CustomData.TrackType) {
    case TrackType::Race: CategoryName = "Game logic (RACE)"; break;
    case TrackType::Drift: CategoryName = "Game logic (DRIFT)"; break;
    default: break;  // the scene's value stands
  }
}

void ObjectStandart::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

void ObjectStandart::EnableStandart() { EnableStandart(0); }

void ObjectStandart::EnableStandart(float seconds) { startRoutine(standart(seconds), "EnableStandart"); }

engine::Routine ObjectStandart::standart(float seconds) {
  // Even without a delay it waits one frame, so `parent` is read after the caller has returned.
  if (seconds > 0)
    co_await engine::waitSeconds(seconds);
  else
    co_await engine::nextFrame();
  engine::GameObject* root = parent.get();
  if (!root) co_return;
  std::vector<engine::GameObject*> entries;
  descendants(*root, entries);
  for (engine::GameObject* e : entries)
    if (e->getComponent<LE_ObjectCategoryNode>() && firstTextIs(*e, CategoryName)) {
      foldOut(*e);
      break;
    }
  // Skips the front of the list, so a "Road" there stays as it is; a shorter list leaves nothing
  // to search.
  for (std::size_t i = kRoadSearchStart; i < entries.size(); ++i)
    if (entries[i]->getComponent<LE_ObjectCategoryNode>() && firstTextIs(*entries[i], "Road")) {
      foldOut(*entries[i]);
      break;
    }
  for (engine::GameObject* e : entries)
    if (e->getComponent<LE_ObjectPrefabNode>() && firstTextIs(*e, ObjectName)) {
      if (engine::Button* button = e->getComponentInChildren<engine::Button>(true)) button->onClick().invoke();
      break;
    }
}
