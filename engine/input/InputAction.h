#pragma once
// Action assets: maps of named actions whose values come from device controls through bindings
// (paths with wildcards and usages, 1D and 2D composites, binding groups, control schemes) and the
// Tap interaction. An asset is read from its JSON text (InputActionJson.cpp); its maps are switched on
// with enable(), and the input system updates the actions of enabled maps before each frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"
#include "engine/input/InputPath.h"

namespace engine {

enum class InputActionType { Value, Button, PassThrough };

// An interaction written as "Name(param=value,...)"; only Tap is known, others are skipped.
struct InputInteraction {
  std::string name;
  float duration = 0.2f;    // Tap: seconds of real time the press may last
  float pressPoint = 0.5f;  // actuation that counts as pressed
};
// Parses "Tap(duration=0.01,pressPoint=0.1);Hold" (";"-separated). Unknown interactions and
// parameters are logged and dropped; malformed text is a GameError.
std::vector<InputInteraction> parseInteractions(std::string_view text);

struct InputBinding {
  std::string name, id, path, interactions, processors, groups, action;
  bool isComposite = false;
  bool isPartOfComposite = false;
  // Whether one of its ";"-separated groups is the given one (exact, case-sensitive).
  bool inGroup(std::string_view group) const;
};

struct InputControlScheme {
  struct Device {
    std::string path;  // "<Keyboard>"
    bool isOptional = false;
    bool isOR = false;
  };
  std::string name, bindingGroup;
  std::vector<Device> devices;
};

class InputActionMap;
class InputActionAsset;

class InputAction {
 public:
  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionType type() const { return type_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  const std::string& processors() const { return processors_; }
  const std::string& interactions() const { return interactionsText_; }
  bool initialStateCheck() const { return initialStateCheck_; }
  InputActionMap& actionMap() const { return *map_; }
  bool enabled() const;

  // The value as of the last input update; zero while the map is disabled.
  InputValue value() const { return value_; }
  float readFloat() const { return value_.x; }
  Vector2 readVector2() const { return value_.vector2(); }
  Vector3 readVector3() const { return value_.vector3(); }
  Quaternion readQuaternion() const { return value_.quaternion(); }
  float magnitude() const { return magnitude_; }

  bool isPressed() const { return pressed_; }
  bool wasPressedThisFrame() const { return pressed_ && !wasPressed_; }
  bool wasReleasedThisFrame() const { return !pressed_ && wasPressed_; }
  // Performed in the last update: a press (a release within the time for a Tap; a change to a
  // non-zero value for value and pass-through actions).
  bool triggered() const { return triggered_; }

  // The controls its bindings resolved to (composite parts included), in binding order.
  std::vector<InputControl*> controls() const;
  std::vector<const InputBinding*> bindings() const;

 private:
  friend class InputActionMap;
  friend class InputActionAsset;
  friend struct ActionAssetReader;
  struct Entry {
    const InputBinding* binding = nullptr;
    enum class Kind { Plain, Axis1D, Vector2D } kind = Kind::Plain;
    std::vector<InputControl*> controls;                                  // plain
    std::vector<std::pair<std::string, std::vector<InputControl*>>> parts;  // composite: part name, controls
  };
  void compute(double now, std::uint64_t enableSerial, bool edges);
  float partValue(const std::vector<InputControl*>& controls, std::uint64_t enableSerial, std::uint64_t& serial) const;

  InputActionMap* map_ = nullptr;
  std::string name_, id_, expectedControlType_, processors_, interactionsText_;
  InputActionType type_ = InputActionType::Value;
  bool initialStateCheck_ = false;
  std::vector<InputInteraction> interactions_;
  std::vector<Entry> entries_;
  InputValue value_;
  float magnitude_ = 0;
  bool pressed_ = false, wasPressed_ = false, triggered_ = false;
  // Tap state.
  bool tapDown_ = false;
  double tapStart_ = 0;
};

class InputSystem;

class InputActionMap {
 public:
  ~InputActionMap();
  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionAsset& asset() const { return *asset_; }
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  InputAction* findAction(std::string_view nameOrId) const;  // nullptr when absent
  InputAction& action(std::string_view name) const;          // GameError when absent

  void enable();
  void disable();
  bool enabled() const { return system_ != nullptr; }

  // Internal to the input system.
  void resolve();
  void update(double now);
  void detach();

 private:
  friend class InputActionAsset;
  friend struct ActionAssetReader;
  InputActionAsset* asset_ = nullptr;
  std::string name_, id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputBinding> bindings_;
  InputSystem* system_ = nullptr;
  std::uint64_t resolvedDevices_ = 0, resolvedConfig_ = 0;
  std::uint64_t enableSerial_ = 0;
};

class InputActionAsset {
 public:
  // Caps on what a JSON text may hold.
  static constexpr std::size_t kMaxJsonBytes = 1 << 20;
  static constexpr std::size_t kMaxItems = 4096;  // maps, actions or bindings of one list

  // Reads the asset's JSON text; a malformed text or a broken rule is a GameError naming the place.
  static std::unique_ptr<InputActionAsset> fromJson(std::string_view json);

  InputActionAsset() = default;
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
  const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
  InputActionMap* findActionMap(std::string_view name) const;
  InputActionMap& actionMap(std::string_view name) const;  // GameError when absent
  // "Map/Action", or the first action of that name in any map.
  InputAction* findAction(std::string_view path) const;

  void enable();
  void disable();
  bool enabled() const;  // every map enabled

  // Only bindings of this group take part (composite parts each by their own groups); none: all.
  void setBindingMask(std::optional<std::string> group);
  const std::optional<std::string>& bindingMask() const { return mask_; }

 private:
  friend struct ActionAssetReader;
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputControlScheme> schemes_;
  std::optional<std::string> mask_;
};

}  // namespace engine
