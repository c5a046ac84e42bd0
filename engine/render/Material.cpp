#include "engine/render/Material.h"


namespace engine {

std::shared_ptr<Shader> Shader::find(std::string_view name) {
  // Shaders live for the process, as built-in assets do.
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  auto it = shaders.find(name);
  if (it != shaders.end()) return it->second;
  auto s = std::make_shared<Shader>(std::string(name));
  shaders.emplace(std::string(name), s);
  return s;
}

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Object(std::move(name)), shader_(shader ? std::move(shader) : Shader::find("Standard")) {
  for (auto& [k, v] : shader_->colors_) colors_[k] = v;
  for (auto& [k, v] : shader_->floats_) floats_[k] = v;
  for (auto& k : shader_->textures_) textures_[k] = TextureSlot{};
}

std::shared_ptr<Material> Material::copy() const {
  auto m = std::make_shared<Material>(shader_, name());
  m->copyPropertiesFrom(*this);
  return m;
}

void Material::copyPropertiesFrom(const Material& other) {
  if (&other == this) return;
  shader_ = other.shader_;
  colors_ = other.colors_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  renderQueue = other.renderQueue;
  enableInstancing = other.enableInstancing;
  ++version_;
}

bool Material::hasProperty(std::string_view name) const { return hasColor(name) || hasFloat(name) || hasTexture(name); }

Color Material::getColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it != colors_.end() ? it->second : Color::clear();
}
void Material::setColor(std::string_view name, Color c) {
  ++version_;
  auto it = colors_.find(name);
  if (it != colors_.end()) it->second = c;
  else colors_.emplace(std::string(name), c);
}
float Material::getFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}
void Material::setFloat(std::string_view name, float v) {
  ++version_;
  auto it = floats_.find(name);
  if (it != floats_.end()) it->second = v;
  else floats_.emplace(std::string(name), v);
}
std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it != textures_.end() ? it->second.texture : nullptr;
}
void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  ++version_;
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.texture = std::move(texture);
}
Vector2 Material::getTextureOffset(std::string_view name) const {
  auto it = textures_.find(name);
  return it != textures_.end() ? it->second.offset : Vector2{};
}
void Material::setTextureOffset(std::string_view name, Vector2 offset) {
  ++version_;
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.offset = offset;
}
Vector2 Material::getTextureScale(std::string_view name) const {
  auto it = textures_.find(name);
  return it != textures_.end() ? it->second.scale : Vector2{1, 1};
}
void Material::setTextureScale(std::string_view name, Vector2 scale) {
  ++version_;
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.scale = scale;
}

}  // namespace engine
