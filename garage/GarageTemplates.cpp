/*
 * Turns files on disk into templates and materials that the garage finds by path. Car models
 * follow one chain: read a playable template's text, collect the paths its PartFinder names, strip
 * the tree to looks and those parts, then register the result as text under a new name. Icons and
 * the banner are registered as builder functions that assemble their objects in code, while decals
 * become materials in the asset table. The results land in shared registries keyed by path, so the
 * banner's builder finds the first car's model only if that model was registered before it runs.
 */
#include "garage/GarageTemplates.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "garage/CarIcon.h"
#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "garage/CustomizationIcon.h"
#include "garage/DecalBannerSetup.h"
#include "garage/PartFinder.h"

namespace GarageTemplates {

namespace {

// What a model on a stand needs: its looks and its named parts.
const std::set<std::string> kModelComponents = {"MeshFilter", "MeshRenderer", "DecalProjector", "PartFinder"};

// A component is written either as a bare string, "MeshFilter", or as an object whose first key is
// its type, {"PartFinder": {...}}. Other values, such as 7 or {}, give an empty name, which is not
// in kModelComponents, so strip drops them.
std::string componentName(const engine::Json& c) {
  if (c.is_string()) return c.get<std::string>();
  if (c.is_object() && !c.empty()) return c.begin().key();
  return {};
}

// The objects the PartFinder names, by path from the root.
void partPaths(const engine::Json& object, std::set<std::string>& out) {
  // Looks at the given object alone, not at its children, so a PartFinder deeper in the tree adds
  // no paths.
  if (!object.is_object() || !object.contains("components")) return;
  for (const auto& c : object["components"]) {
    // A bare "PartFinder" string carries no fields and so names no parts.
    if (componentName(c) != "PartFinder" || !c.is_object()) continue;
    const engine::Json& fields = c["PartFinder"];
    // The JSON is const here, and a const lookup needs the key to exist, so each level is checked
    // before it is read.
    if (!fields.is_object() || !fields.contains("PartsKeysPairs") || !fields["PartsKeysPairs"].is_array()) continue;
    for (const auto& pair : fields["PartsKeysPairs"])
      if (pair.is_object() && pair.contains("Part") && pair["Part"].is_string()) out.insert(pair["Part"].get<std::string>());
  }
}

// The object stripped to its model components; nothing when it ends up empty and no part names it.
bool strip(engine::Json& object, const std::string& path, const std::set<std::string>& parts) {
  // False tells the caller to drop the entry, which is how stray numbers or strings in a children
  // list vanish.
  if (!object.is_object()) return false;
  if (object.contains("components") && object["components"].is_array()) {
    // Survivors go into a new array, so the one being walked does not change under the loop.
    engine::Json kept = engine::Json::array();
    for (auto& c : object["components"])
      if (kModelComponents.count(componentName(c))) kept.push_back(c);
    // An emptied array is removed altogether, because the last line takes the presence of the key
    // to mean that something is left.
    if (kept.empty()) object.erase("components");
    else object["components"] = std::move(kept);
  }
  if (object.contains("children") && object["children"].is_array()) {
    engine::Json kept = engine::Json::array();
    for (auto& child : object["children"]) {
      const std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                   ? child["name"].get<std::string>()
                                   : std::string();
      // A child is stripped before its parent is judged, so a plain grouping object survives when
      // something below it does. Paths leave out the root's name: "Glass" inside "Body" is
      // "Body/Glass", the form the PartFinder's Part entries are compared in.
      if (strip(child, path.empty() ? name : path + "/" + name, parts)) kept.push_back(std::move(child));
    }
    if (kept.empty()) object.erase("children");
    else object["children"] = std::move(kept);
  }
  // The root comes in with an empty path and is kept even with nothing left in it. With "Sign"
  // among the parts, a bare child "Sign" stays while a bare child "Empty" goes.
  return path.empty() || object.contains("components") || object.contains("children") || parts.count(path);
}

}  // namespace

// An empty string is the failure signal, both for text that does not parse and for JSON whose top
// value is not an object. A real model cannot be empty, since it holds at least its name.
std::string GarageModelOf(const std::string& playableJson, const std::string& garageName) {
  auto json = engine::parseJson(playableJson, "playable car template");
  if (!json || !json->is_object()) return {};
  std::set<std::string> parts;
  // The paths must be complete before stripping starts, as strip consults them for each object it
  // has emptied.
  partPaths(*json, parts);
  // The result can be ignored: the root's empty path makes it true for an object.
  strip(*json, "", parts);
  (*json)["name"] = garageName;
  return engine::jsonDump(*json, 1);
}

// A file that gives no model is logged and skipped, so one broken car does not cost the others
// theirs.
int RegisterGarageModels(const std::string& folder) {
  namespace fs = std::filesystem;
  static const std::string kSuffix = "_Playable.prefab.json";
  const fs::path cars = fs::path(folder) / "prefabs" / "cars";
  std::error_code ec;
  std::vector<fs::path> files;
  // With ec passed in, a folder that cannot be opened gives an empty loop instead of an exception;
  // the reason is logged below and the count stays 0.
  for (const auto& entry : fs::directory_iterator(cars, ec))
    if (entry.is_regular_file() && entry.path().filename().string().ends_with(kSuffix)) files.push_back(entry.path());
  if (ec) engine::Log::error("GarageTemplates: cannot read " + cars.string() + ": " + ec.message());
  std::sort(files.begin(), files.end());  // the same order on every machine
  int registered = 0;
  for (const fs::path& file : files) {
    const std::string fileName = file.filename().string();
    // "city_patrol_Playable.prefab.json" without the suffix is "city_patrol", which becomes
    // "prefabs/cars/city_patrol_Garage.prefab". The ends_with test above keeps the subtraction
    // from going below zero.
    const std::string car = fileName.substr(0, fileName.size() - kSuffix.size());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that did not open leaves the text empty, so it ends in the same error as broken JSON.
    text << in.rdbuf();
    const std::string model = GarageModelOf(text.str(), car + "_Garage");
    if (model.empty()) {
      engine::Log::error("GarageTemplates: " + file.string() + " does not read; no garage model for " + car);
      continue;
    }
    if (engine::TemplateBuilder::registerText("prefabs/cars/" + car + "_Garage.prefab", model,
                                              file.string() + " (garage model)"))
      ++registered;
  }
  return registered;
}

namespace {

// The RectTransform goes on before any graphic, so the helpers below can add an Image or Text
// straight away.
engine::GameObject& uiChild(engine::GameObject& parent, const char* name) {
  auto& go = engine::GameObject::createChild(parent, name);
  go.addComponent<engine::RectTransform>();
  return go;
}
engine::Image& image(engine::GameObject& parent, const char* name) { return uiChild(parent, name).addComponent<engine::Image>(); }
engine::Text& text(engine::GameObject& parent, const char* name) { return uiChild(parent, name).addComponent<engine::Text>(); }

// A shown-when-on overlay (the lock, the marks), hidden in the template.
engine::GameObject& overlay(engine::GameObject& root, const char* name) {
  auto& go = uiChild(root, name);
  go.addComponent<engine::Image>();
  go.setActive(false);
  return go;
}

// The price under a lock: a Gold and a Bucks badge, both off; only the price's own is switched on.
template <class Icon>
void priceBadges(engine::GameObject& lock, Icon& icon) {
  // Icon can be any type with these four fields, which lets the car icon and the customization
  // icon share the badges.
  icon.GoldIcon = &image(lock, "GoldIcon");
  icon.GoldText = &text(lock, "GoldText");
  icon.BucksIcon = &image(lock, "BucksIcon");
  icon.BucksText = &text(lock, "BucksText");
  // The badges differ in type, so they are switched off through their common base. Only the
  // components are disabled; their objects stay active, and enabling an icon and its text is
  // enough to show a price.
  for (engine::Graphic* badge : {static_cast<engine::Graphic*>(icon.GoldIcon.get()), static_cast<engine::Graphic*>(icon.GoldText.get()),
                                 static_cast<engine::Graphic*>(icon.BucksIcon.get()), static_cast<engine::Graphic*>(icon.BucksText.get())})
    badge->setEnabled(false);
}

void buildCarIcon(engine::GameObject& root) {
  root.addComponent<engine::RectTransform>();
  root.addComponent<engine::Image>();
  auto& icon = root.addComponent<CarIcon>();
  icon.Button = &root.addComponent<engine::Button>();
  icon.RarityMainHeaders = {&image(root, "RarityMain")};
  icon.RarityAdditiveHeaders = {&image(root, "RarityAdditive")};
  icon.Icon = &image(root, "Icon");
  icon.CarName = &text(root, "CarName");
  icon.ClassBackground = {&image(root, "ClassBackground")};
  icon.Class = &text(root, "Class");
  // The text sits in a wrapper object, so one switch shows or hides the whole rating.
  auto& rating = uiChild(root, "RatingObject");
  icon.RatingObject = &rating;
  icon.Rating = &text(rating, "Rating");
  rating.setActive(false);
  // The lock, with the price under it.
  auto& closed = overlay(root, "ClosedImage");
  icon.ClosedImage = &closed;
  priceBadges(closed, icon);
  icon.Hightlight = &overlay(root, "Hightlight");
  icon.AppliedElement = &overlay(root, "AppliedElement");
}


void buildCustomizationIcon(engine::GameObject& root, CustomizationType kind) {
  root.addComponent<engine::RectTransform>();
  root.addComponent<engine::Image>();
  auto& icon = root.addComponent<CustomizationIcon>();
  icon.CustomizationType = kind;
  icon.Button = &root.addComponent<engine::Button>();
  icon.Icon = &image(root, "Icon");
  // Color is the decal kind: the decal icon's path is registered with it below. Paint and Neon
  // skip this block, so their name, rarity header, lock and price fields are never filled here.
  const bool item = kind == CustomizationType::Color || kind == CustomizationType::Wheels || kind == CustomizationType::Sign;
  if (item) {
    icon.IconName = &text(root, "IconName");
    icon.RarityMainHeaders = {&image(root, "RarityMain")};
    icon.RarityAdditiveHeaders = {&image(root, "RarityAdditive")};
    // The lock holds the price badges, so hiding it hides both.
    auto& lock = uiChild(root, "ContentLock");
    // Unlike the car icon's ClosedImage, this lock starts active in the template.
    lock.addComponent<engine::Image>();
    icon.ContentLock = &lock;
    priceBadges(lock, icon);
  }
  icon.Hightlight = &overlay(root, "Hightlight");
  icon.AppliedElement = &overlay(root, "AppliedElement");
}

}  // namespace

void RegisterCarIcon() { engine::Templates::registerTemplate(kCarIconPrefab, &buildCarIcon); }

void RegisterCustomizationIcons() {
  // Mind the names: the Paint kind sits at the path called ColorIcon, and the Color kind at
  // DecalIcon.
  const std::pair<const char*, CustomizationType> icons[] = {
      {kPaintIconPrefab, CustomizationType::Paint}, {kDecalIconPrefab, CustomizationType::Color},
      {kNeonIconPrefab, CustomizationType::Neon},   {kWheelIconPrefab, CustomizationType::Wheels},
      {kSignIconPrefab, CustomizationType::Sign}};
  for (const auto& icon : icons) {
    // The builder keeps its own copy of the kind, so it does not depend on this local array after
    // the function returns.
    const CustomizationType kind = icon.second;
    engine::Templates::registerTemplate(icon.first, [kind](engine::GameObject& root) { buildCustomizationIcon(root, kind); });
  }
}

void RegisterDecalBanner() {
  engine::Templates::registerTemplate(kDecalBannerPrefab, [](engine::GameObject& root) {
    auto& banner = root.addComponent<DecalBannerSetup>();
    // The config is looked up inside the builder, so the banner shows what is loaded when the
    // builder runs, not what was loaded at registration.
    auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
    auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
    auto* paints = ConfigContainer::GetConfigFile<PaintsContainer>();
    auto* wheels = ConfigContainer::GetConfigFile<WheelsContainer>();
    // Without a car or the decal list the banner keeps its component but gets no model, paint,
    // wheels or decals. Missing paints or wheels only leave their own field as it was.
    if (!cars || cars->Cars.empty() || !decals) return;
    const Car& car = cars->Cars.front();
    if (engine::GameObject* model = engine::Templates::instantiate(car.GaragePrefab.path, &root.transform()))
      banner._car = model->getComponent<PartFinder>();
    if (paints && !paints->ColorPaints.empty()) banner._paint = paints->ColorPaints.front();
    // Index 1 when there are at least two sets of wheels, otherwise the single one at 0.
    if (wheels && !wheels->Wheels.empty()) banner._wheels = wheels->Wheels[wheels->Wheels.size() > 1 ? 1 : 0];
    for (const CarPaint& paint : decals->CommonPaints)
      if (paint.Animated) banner._showcaseDecals.push_back(paint);
    // The car's own decals follow the animated ones. CarPaintOf may give null for an entry, which
    // is then left out.
    for (std::size_t p = 0; p < car.Paints.size(); ++p)
      if (const CarPaint* paint = CarPaintOf(car, static_cast<int>(p), *decals)) banner._showcaseDecals.push_back(*paint);
  });
}

int RegisterDecalMaterials(const std::string& colorsContainerFile) {
  std::ifstream in(colorsContainerFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto json = engine::parseJson(text.str(), colorsContainerFile);
  // A missing file reads as empty text and ends here too, with an error and a count of 0.
  if (!json || !json->is_object() || !json->contains("CommonPaints") || !(*json)["CommonPaints"].is_array()) {
    engine::Log::error("GarageTemplates: " + colorsContainerFile + " holds no decal list; no decal materials");
    return 0;
  }
  auto shader = engine::Shader::find(kBodyShader);
  // The properties are declared before the first material is made from the shader.
  for (const char* c : {"_Color", "_SpecularColor", "_RimColor"}) shader->declareColor(c, engine::Color::white());
  for (const char* t : {"_Layer1Tex", "_Layer2Tex"}) shader->declareTexture(t);
  int registered = 0;
  for (const auto& paint : (*json)["CommonPaints"]) {
    if (!paint.is_object() || !paint.contains("Material") || !paint["Material"].is_object()) continue;
    const auto& ref = paint["Material"];
    const std::string path = ref.contains("path") && ref["path"].is_string() ? ref["path"].get<std::string>() : "";
    const std::string guid = ref.contains("guid") && ref["guid"].is_string() ? ref["guid"].get<std::string>() : "";
    // The path doubles as the name when the entry has none; an entry without a path is skipped, as
    // nothing could look it up.
    const std::string name = paint.contains("name") && paint["name"].is_string() ? paint["name"].get<std::string>() : path;
    if (path.empty()) continue;
    auto material = engine::Material::create(shader, name);
    // Only a real boolean true counts as animated. A decal named "flames" then gets the textures
    // "flames_Layer1" and "flames_Layer2", 4 by 4 each.
    if (paint.contains("Animated") && paint["Animated"].is_boolean() && paint["Animated"].get<bool>()) {
      // The two layers the mover scrolls.
      material->setTexture("_Layer1Tex", engine::Texture2D::create(4, 4, name + "_Layer1"));
      material->setTexture("_Layer2Tex", engine::Texture2D::create(4, 4, name + "_Layer2"));
    }
    engine::AssetTable::add(path, guid, material);
    // Counts entries added, so two decals with the same path count as two.
    ++registered;
  }
  return registered;
}

}  // namespace GarageTemplates
