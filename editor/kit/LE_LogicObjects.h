#pragma once
// The editor's object logic: placing, deleting and configuring level objects, and the UI's object
// buttons and properties, each turned into an undoable command. One per editor scene, made by
// LE_LevelEditorMain in its first frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_Object.h"
#include "engine/base/Math.h"

class LE_GUIInterface;

class LE_LogicObjects {
 public:
  explicit LE_LogicObjects(LE_GUI3dObject& gui);
  ~LE_LogicObjects();
  LE_LogicObjects(const LE_LogicObjects&) = delete;
  LE_LogicObjects& operator=(const LE_LogicObjects&) = delete;

  static LE_LogicObjects* S;

  // Makes a copy of the template named after `resourcePath`, applies a UID of 1 or more (else the next
  // free one), the random turn and scale when asked, colour, variation, collision settling and the
  // snapping components, then selects it and tells the listeners.
  static LE_Object* PlaceObject(LE_GUI3dObject* gui, LE_Object* prefab, engine::Vector3 position,
                                engine::Quaternion rotation, engine::Vector3 scale, const std::string& resourcePath,
                                bool isDestroyClonedScripts, std::int32_t uid, bool applyRandomity = true);
  // Releases the object's snap links, destroys it and tells the listeners.
  static void DeleteObject(LE_GUI3dObject* gui, LE_Object& object);
  // Adds `delta` to the object's colour (sign -1 takes it off again).
  static void ApplyColor(LE_Object& object, engine::Color delta, float sign);
  // Sets the colour of an object with a colour property.
  static void SetColor(LE_Object& object, engine::Color color);
  static bool ApplyVariation(LE_Object& object, std::int32_t index);
  // The template's random extra turn and uniform scale, drawn from the engine's seeded generator.
  static void ApplyRandomity(LE_Object& object);
  static void AddSnappingScripts(LE_GUI3dObject* gui, LE_Object& object);
  // A piece the snap command made at the source's point: its UID (the given one when 1 or more), its
  // snap links and snapping components.
  static LE_Object* OnNewObjectSnapped(LE_GUI3dObject* gui, LE_Object& source, std::int32_t sourceIndex,
                                       engine::GameObject& piece, std::int32_t uid);
  // The delete button: the selected object goes at once (undoable).
  void DeleteNow();

  // The UI's object buttons and properties.
  void OnSelectedObjectDeleteBtn();
  void OnSelectedObjectFocusBtn();
  void OnSelectedObjectDuplicateBtn();
  void OnSelectedPrefabFindBtn();
  void OnSelectedObjectColorChanged(engine::Color color);
  void OnSelectedObjectVariationIndexChanged(int index);
  void OnSelectedObjectIsSleepOnStartChanged(bool on);
  // Selects the next object of the selected palette template (after the selected one, else the first).
  void SelectNFocusPrefabInstanceInScene();

  // Each frame: the selected object's buttons, sleeping flag, colour and variations go to the interface,
  // each through its delegate only when what it shows changed (so the variation list is rebuilt on a new
  // selection or look, not under the finger); with nothing selected the grid hears it.
  void Update();

  // What the interface shows of the selected object (nothing selected: all off and empty).
  struct SelectedObjectState {
    bool focus = false, duplicate = false, remove = false;
    bool sleepEditable = false, sleeping = false;
    bool colourEditable = false;
    engine::Color colour = engine::Color::white();
    int variation = 0;
    std::vector<std::string> variations;
  };
  static SelectedObjectState StateOf(LE_Object* selected);

 private:
  engine::Ptr<LE_GUI3dObject> gui_;
  engine::Ptr<LE_GUIInterface> ui_;
  std::vector<int> listeners_;
  std::optional<SelectedObjectState> shown_;  // what the interface was last told
};
