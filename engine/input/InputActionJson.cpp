// Reading an action asset from its JSON text: {"name", "maps": [{"name", "id", "actions": [...],
// "bindings": [...]}], "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath",
// "isOptional", "isOR"}]}]}. Missing fields take their defaults; a field of the wrong kind, an
// unknown action type, an unknown composite or a composite part without its composite is an error.
#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/input/InputAction.h"

namespace engine {

using Json = nlohmann::ordered_json;

struct ActionAssetReader {
  static std::string text(const Json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return {};
    if (!it->is_string()) throw GameError("input actions: " + where + " field \"" + key + "\" is not a text");
    return it->get<std::string>();
  }
  static bool flag(const Json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return false;
    if (!it->is_boolean()) throw GameError("input actions: " + where + " field \"" + key + "\" is not true or false");
    return it->get<bool>();
  }
  static const Json* list(const Json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw GameError("input actions: " + where + " field \"" + key + "\" is not a list");
    if (it->size() > InputActionAsset::kMaxItems)
      throw GameError("input actions: " + where + " field \"" + key + "\" holds too many entries");
    return &*it;
  }
  static void object(const Json& o, const std::string& where) {
    if (!o.is_object()) throw GameError("input actions: " + where + " is not an object");
  }

  static InputActionType actionType(const std::string& t, const std::string& where) {
    if (t == "Value") return InputActionType::Value;
    if (t == "Button") return InputActionType::Button;
    if (t == "PassThrough") return InputActionType::PassThrough;
    throw GameError("input actions: " + where + " has the unknown type \"" + t + "\"");
  }

  static std::unique_ptr<InputActionAsset> read(std::string_view textIn) {
    if (textIn.size() > InputActionAsset::kMaxJsonBytes) throw GameError("input actions: the text is too long");
    Json root = Json::parse(textIn.begin(), textIn.end(), nullptr, false);
    if (root.is_discarded()) throw GameError("input actions: the text is not JSON");
    object(root, "the asset");
    auto asset = std::make_unique<InputActionAsset>();
    asset->name_ = text(root, "name", "the asset");
    if (const Json* maps = list(root, "maps", "the asset")) {
      for (size_t mi = 0; mi < maps->size(); ++mi) {
        const Json& jm = (*maps)[mi];
        std::string where = "map " + std::to_string(mi);
        object(jm, where);
        auto map = std::make_unique<InputActionMap>();
        map->asset_ = asset.get();
        map->name_ = text(jm, "name", where);
        map->id_ = text(jm, "id", where);
        where = "map \"" + map->name_ + "\"";
        if (const Json* actions = list(jm, "actions", where)) {
          for (size_t ai = 0; ai < actions->size(); ++ai) {
            const Json& ja = (*actions)[ai];
            std::string aw = where + " action " + std::to_string(ai);
            object(ja, aw);
            auto a = std::make_unique<InputAction>();
            a->map_ = map.get();
            a->name_ = text(ja, "name", aw);
            a->id_ = text(ja, "id", aw);
            std::string type = text(ja, "type", aw);
            a->type_ = type.empty() ? InputActionType::Value : actionType(type, aw);
            a->expectedControlType_ = text(ja, "expectedControlType", aw);
            a->processors_ = text(ja, "processors", aw);
            a->interactionsText_ = text(ja, "interactions", aw);
            a->interactions_ = parseInteractions(a->interactionsText_);
            a->initialStateCheck_ = flag(ja, "initialStateCheck", aw);
            map->actions_.push_back(std::move(a));
          }
        }
        if (const Json* bindings = list(jm, "bindings", where)) {
          bool inComposite = false;
          for (size_t bi = 0; bi < bindings->size(); ++bi) {
            const Json& jb = (*bindings)[bi];
            std::string bw = where + " binding " + std::to_string(bi);
            object(jb, bw);
            InputBinding b;
            b.name = text(jb, "name", bw);
            b.id = text(jb, "id", bw);
            b.path = text(jb, "path", bw);
            b.interactions = text(jb, "interactions", bw);
            b.processors = text(jb, "processors", bw);
            b.groups = text(jb, "groups", bw);
            b.action = text(jb, "action", bw);
            b.isComposite = flag(jb, "isComposite", bw);
            b.isPartOfComposite = flag(jb, "isPartOfComposite", bw);
            if (b.isComposite && b.isPartOfComposite)
              throw GameError("input actions: " + bw + " is both a composite and a part of one");
            if (b.isComposite) {
              std::string_view t = b.path;
              if (!(equalsIgnoreCase(t, "1DAxis") || equalsIgnoreCase(t, "Axis") || equalsIgnoreCase(t, "2DVector") ||
                    equalsIgnoreCase(t, "Dpad")))
                throw GameError("input actions: " + bw + " has the unknown composite \"" + b.path + "\"");
              inComposite = true;
            } else if (b.isPartOfComposite) {
              if (!inComposite) throw GameError("input actions: " + bw + " is a composite part without its composite");
            } else {
              inComposite = false;
            }
            // Interactions written on a binding count for its action.
            if (!b.isComposite && !b.interactions.empty()) {
              auto extra = parseInteractions(b.interactions);
              if (InputAction* a = map->findAction(b.action))
                a->interactions_.insert(a->interactions_.end(), extra.begin(), extra.end());
            }
            map->bindings_.push_back(std::move(b));
          }
        }
        asset->maps_.push_back(std::move(map));
      }
    }
    if (const Json* schemes = list(root, "controlSchemes", "the asset")) {
      for (size_t si = 0; si < schemes->size(); ++si) {
        const Json& js = (*schemes)[si];
        std::string sw = "control scheme " + std::to_string(si);
        object(js, sw);
        InputControlScheme s;
        s.name = text(js, "name", sw);
        s.bindingGroup = text(js, "bindingGroup", sw);
        if (const Json* devices = list(js, "devices", sw)) {
          for (size_t di = 0; di < devices->size(); ++di) {
            const Json& jd = (*devices)[di];
            std::string dw = sw + " device " + std::to_string(di);
            object(jd, dw);
            s.devices.push_back({text(jd, "devicePath", dw), flag(jd, "isOptional", dw), flag(jd, "isOR", dw)});
          }
        }
        asset->schemes_.push_back(std::move(s));
      }
    }
    return asset;
  }
};

std::unique_ptr<InputActionAsset> InputActionAsset::fromJson(std::string_view json) {
  return ActionAssetReader::read(json);
}

}  // namespace engine
