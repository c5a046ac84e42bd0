#pragma once
// Shaders (by name, with the properties they declare) and materials (named colour, float and texture
// properties, texture scale and offset per texture property). Materials are shared assets held by
// std::shared_ptr; identity is the object itself, so two materials with equal values stay different
// materials. copy() gives a new material that never touches the original.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class Shader : public Object {
 public:
  explicit Shader(std::string name) : Object(std::move(name)) {}
  // The shader of that name, made on first use, so every material naming it shares one.
  static std::shared_ptr<Shader> find(std::string_view name);
  // A property the shader declares, with the value a new material takes.
  void declareColor(std::string name, Color value) { colors_[std::move(name)] = value; }
  void declareFloat(std::string name, float value) { floats_[std::move(name)] = value; }
  void declareTexture(std::string name) { textures_.push_back(std::move(name)); }

 private:
  friend class Material;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::vector<std::string> textures_;
};

class Material : public Object {
 public:
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kMainTex = "_MainTex";

  explicit Material(std::shared_ptr<Shader> shader, std::string name = "Material");
  static std::shared_ptr<Material> create(std::shared_ptr<Shader> shader, std::string name = "Material") {
    return std::make_shared<Material>(std::move(shader), std::move(name));
  }
  static std::shared_ptr<Material> create(std::string_view shaderName, std::string name = "Material") {
    return create(Shader::find(shaderName), std::move(name));
  }
  // A new material with the same shader and values (and name); changing either leaves the other.
  std::shared_ptr<Material> copy() const;
  // Takes every value of another material (its shader too).
  void copyPropertiesFrom(const Material& other);

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<Shader> shader) {
    shader_ = std::move(shader);
    ++version_;
  }

  bool hasProperty(std::string_view name) const;
  bool hasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
  bool hasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool hasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }

  // A missing property reads as transparent black, 0, no texture, scale (1, 1) and offset (0, 0).
  Color getColor(std::string_view name) const;
  void setColor(std::string_view name, Color c);
  Color color() const { return getColor(kColor); }
  void setColor(Color c) { setColor(kColor, c); }
  float getFloat(std::string_view name) const;
  void setFloat(std::string_view name, float v);
  int getInt(std::string_view name) const { return static_cast<int>(getFloat(name)); }
  void setInt(std::string_view name, int v) { setFloat(name, static_cast<float>(v)); }

  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> mainTexture() const { return getTexture(kMainTex); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture(kMainTex, std::move(t)); }
  Vector2 getTextureOffset(std::string_view name) const;
  void setTextureOffset(std::string_view name, Vector2 offset);
  Vector2 getTextureScale(std::string_view name) const;
  void setTextureScale(std::string_view name, Vector2 scale);
  Vector2 mainTextureOffset() const { return getTextureOffset(kMainTex); }
  void setMainTextureOffset(Vector2 o) { setTextureOffset(kMainTex, o); }

  int renderQueue = 2000;
  bool enableInstancing = false;

  // Grows at every write of a property or the shader, so a GPU copy is remade only then.
  std::uint64_t version() const { return version_; }

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
  };
  std::shared_ptr<Shader> shader_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
