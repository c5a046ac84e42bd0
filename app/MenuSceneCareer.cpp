// The menu's career screens: the level list of one cup (medal count, reward row, tiles in a horizontal
// scroll view, back button), the level-tile template, the level popup, and the cup buttons' clicks.
#include <string>

#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/career/CupIcon.h"
#include "progression/career/LevelObjectData.h"
#include "progression/career/LocalLevelPopup.h"
#include "race/screens/ResultRows.h"

using engine::GameObject;
using Scenes::widgets::button;
using Scenes::widgets::child;
using Scenes::widgets::image;
using Scenes::widgets::label;

namespace Scenes {

namespace {

// Returns the new RectTransform, so a caller can pass it straight on, as the scroll view does with
// its content.
engine::RectTransform& rect(GameObject& go, engine::Vector2 size) {
  auto& r = go.addComponent<engine::RectTransform>();
  r.sizeDelta = size;
  return r;
}
// A letter badge ("Letter") or category badge ("Text") on a tinted image.
engine::Text& badge(GameObject& parent, const char* name, const char* textName, engine::Image** tint = nullptr) {
  // The badge is two objects: one with the image, and a text child under it. Only the text is
  // returned, so callers reach the badge object through the text's parent.
  auto& go = child(parent, name);
  auto& back = go.addComponent<engine::Image>();
  // The class badges ask for the image so that it can be recoloured later; the category badges
  // pass no `tint` and keep theirs as built.
  if (tint) *tint = &back;
  return label(go, textName);
}

// Fills an empty root as one level tile and hands every widget to its LevelObjectData. It runs as
// the kLevelTile template, so what is set here is the state of a fresh tile before any level's
// data reaches it.
void buildLevelTile(GameObject& root) {
  root.setName("LevelTile");
  rect(root, {300, 400});
  root.addComponent<engine::Image>();
  auto& tileButton = root.addComponent<engine::Button>();
  tileButton.setInteractable(false);  // a locked level until the tile says otherwise
  auto& tile = root.addComponent<LevelObjectData>();
  tile._button = &tileButton;
  auto& map = child(root, "Map");
  rect(map, {280, 160});
  tile._icon = &map.addComponent<engine::RawImage>();
  tile._levelName = &label(root, "Name");
  engine::Image* classTint = nullptr;
  tile._trackClassText = &badge(root, "Class", "Letter", &classTint);
  // The text's parent is the badge itself, so switching this object hides the letter and its
  // background together.
  tile._classGO = &tile._trackClassText->gameObject().transform().parent()->gameObject();
  // `classTint` is null until the badge call above has set it, so this line must stay after that
  // call.
  tile._levelClassColors = {classTint};
  tile._ctgText = &badge(root, "Category", "Text");
  tile._ctgGO = &tile._ctgText->gameObject().transform().parent()->gameObject();
  tile._ctgGO->setActive(false);
  auto& type = child(root, "TrackType");
  tile._trackTypeIcon = &type.addComponent<engine::Image>();
  // The tile has three colour images for the track type, while the popup has one; both are lists,
  // filled in the order the images are made.
  for (const char* name : {"Color0", "Color1", "Color2"}) tile._trackTypeColors.push_back(&image(type, name));
  auto& record = child(root, "Record");
  label(record, "Text");
  tile._recordObject = &record;
  auto& medals = child(root, "Medals");
  for (const char* name : {"Medal0", "Medal1", "Medal2"}) {
    auto& medal = image(medals, name);
    // Only the image is disabled; the medal object itself stays active.
    medal.setEnabled(false);
    tile._medals.push_back(&medal);
  }
  auto& complete = child(root, "Complete");
  complete.addComponent<engine::Image>();
  complete.setActive(false);
  tile._completeHightlight = &complete;
  auto& lock = child(root, "Lock");
  lock.addComponent<engine::Image>();
  tile._lockText = &label(lock, "Text");
  // The lock is left active to agree with the button, which starts non-interactable. Opening a
  // level has to change both, and the career test checks that they go together.
  tile._lockImage = &lock;
}

// The popup component sits on the outer object, which stays active, and only its Window child is
// hidden and shown. Everything visible therefore belongs under Window.
LocalLevelPopup& buildPopup(GameObject& canvas) {
  auto& popupGo = child(canvas, "CareerLevelPopup");
  auto& popup = popupGo.addComponent<LocalLevelPopup>();
  auto& window = child(popupGo, "Window");
  window.addComponent<engine::Image>();
  popup._window = &window;
  popup._listName = &label(window, "CupName");
  popup._levelName = &label(window, "LevelName");
  engine::Image* classTint = nullptr;
  popup._levelClass = &badge(window, "Class", "Letter", &classTint);
  popup._classGO = &popup._levelClass->gameObject().transform().parent()->gameObject();
  popup._levelClassColors = {classTint};
  popup._ctgText = &badge(window, "Category", "Text");
  popup._ctgGO = &popup._ctgText->gameObject().transform().parent()->gameObject();
  popup._ctgGO->setActive(false);
  auto& type = child(window, "TrackType");
  popup._trackTypeIcon = &type.addComponent<engine::Image>();
  popup._trackTypeColors = {&image(type, "Color")};
  auto& map = child(window, "Map");
  rect(map, {560, 320});
  popup._mapIcon = &map.addComponent<engine::RawImage>();
  auto& car = child(window, "Car");
  popup._carIcon = &image(car, "Icon");
  popup._carName = &label(car, "Name");
  engine::Image* carTint = nullptr;
  popup._carClass = &badge(car, "Class", "Letter", &carTint);
  popup._carClassColors = {carTint};
  popup._carRating = &label(car, "Rating");
  auto& runs = child(window, "Runs");
  rect(runs, {900, 200});
  // Starts empty and holds rows only while the popup is open: CUP1_1 without a personal best gives
  // three rows, and closing brings the count back to 0.
  popup._itemsContainer = &runs;
  // The row is given by its template name, not as an object, so ResultRows::RegisterTemplates must
  // have run before a popup opens.
  popup._playerItemPrefab = ResultRows::kPlayerFinishItem;
  popup._playButton = &button(window, "PlayButton");
  popup._selectCarButton = &button(window, "SelectCarButton");
  popup._closeButton = &button(window, "CloseButton");
  window.setActive(false);
  return popup;
}

}  // namespace

// Makes the templates known by name. The level list and the popup refer to their tiles and rows by
// these names, so this comes before either is opened.
void RegisterCareerTemplates() {
  ResultRows::RegisterTemplates();  // the popup's run rows
  engine::Templates::registerTemplate(kLevelTile, buildLevelTile);
}

// Builds the popup first, then the level list, then the container that joins them, and last
// connects the cup buttons, whose handlers need the container.
CareerScreens BuildCareerScreens(GameObject& canvas, GameObject& careerMenu, GameObject& systems) {
  RegisterCareerTemplates();
  LocalLevelPopup& popup = buildPopup(canvas);

  // Takes the cup list already in the menu if there is one. A newly made list is empty, so the
  // loop over cup icons below then finds nothing to connect.
  engine::Transform* found = careerMenu.transform().find("CupList");
  GameObject& cupList = found ? found->gameObject() : child(careerMenu, "CupList");
  auto& levelList = child(careerMenu, "LevelList");
  rect(levelList, {1920, 1080});
  auto& medals = label(levelList, "GainedMedals", "0");
  auto& rewards = child(levelList, "Rewards");
  rect(rewards, {1200, 200});
  auto& scroll = child(levelList, "Scroll");
  rect(scroll, {1800, 420});
  auto& view = scroll.addComponent<engine::ScrollRect>();
  view.vertical = false;
  auto& tiles = child(scroll, "Tiles");
  // The content starts as large as the view: six tiles of 300 come to 1800, the full width before
  // any gaps.
  view.setContent(&rect(tiles, {1800, 420}));
  auto& back = button(levelList, "BackButton");
  levelList.setActive(false);

  // On the menu's systems, so quick play reaches it while the career section is hidden.
  auto& container = child(systems, "CareerLevelsContainer").addComponent<CareerLevelsContainer>();
  container._localLevelPopup = &popup;
  container._trackIconPrefab = kLevelTile;
  container._tracksIconsContainer = &tiles;
  // The container switches between these two: the cup list, and the level list that was hidden
  // above.
  container._playMenu = &cupList;
  container._playEpisodesMenu = &levelList;
  container._gainedMedals = &medals;
  container._rewardsContainer = &rewards;
  // The click handlers keep this pointer instead of a reference and test it on each click, so a
  // click without a container does nothing.
  engine::Ptr<CareerLevelsContainer> target(&container);
  back.onClick().subscribe(container, [target] {
    if (auto* c = target.get()) c->BackButton();
  });

  // Each cup button opens its cup: the position of the cup whose ListID is the button's CupID.
  for (CupIcon* icon : cupList.getComponentsInChildren<CupIcon>(true)) {
    auto* cupButton = icon->gameObject().getComponent<engine::Button>();
    if (!cupButton) continue;
    // Copied here so that the handler does not depend on the icon; a CupID changed later is not
    // seen.
    const int cupID = icon->CupID;
    cupButton->onClick().subscribe(container, [target, cupID] {
      const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
      auto* c = target.get();
      if (!levels || !c) return;
      // The container takes a position, not an ID: with ListIDs 4, 7, 9, a button whose CupID is 7
      // loads position 1. The first match wins, and a CupID with no match does nothing.
      for (std::size_t i = 0; i < levels->LevelsLists.size(); ++i)
        if (levels->LevelsLists[i].ListID == cupID) return c->LoadCareerTracks(static_cast<int>(i));
    });
  }
  return {container, popup, view};
}

}  // namespace Scenes
