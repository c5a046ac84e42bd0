#include "core/diagnostics/Diagnostics.h"

#include <regex>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRenderData.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"

void FPSDisplayer::SwitchFPS(bool active) {
  const auto& children = transform().children();
  for (std::size_t i = 0; i < children.size() && i < 2; ++i) children[i]->gameObject().setActive(active);
}

void FPSDisplayer::awake() { SwitchFPS(engine::KeyValueStore::global().getInt("setShowFPS", 1) != 0); }

void FPSDisplayer::update() {
  float dt = engine::Time::unscaledDeltaTime();
  smoothDelta_ = smoothDelta_ <= 0 ? dt : smoothDelta_ + (dt - smoothDelta_) * 0.2f;
  float now = engine::Time::time();
  if (count < now) {
    if (engine::Text* label = _fpsText.get())
      if (smoothDelta_ > 0) label->text = engine::text::toString(engine::math::roundToInt(1.0f / smoothDelta_));
    count = now + 1;
  }
}

namespace {
engine::CameraRenderData* mainRenderData() {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->getComponent<engine::CameraRenderData>() : nullptr;
}
}  // namespace

void FPS_PerPlatformSettings::onEnable() {
  engine::CameraRenderData* data = mainRenderData();
  if (!data) return;
  defaultOpaueColorUsing = data->requiresOpaqueTexture;
  defaultDepthUsing = data->requiresDepthTexture;
  data->requiresOpaqueTexture = true;
  data->requiresDepthTexture = true;
}

void FPS_PerPlatformSettings::onDisable() {
  engine::CameraRenderData* data = mainRenderData();
  if (!data) return;
  data->requiresOpaqueTexture = defaultOpaueColorUsing;
  data->requiresDepthTexture = defaultDepthUsing;
}

void MethodTester::GetOldPrice1() {
  static const std::regex number(R"(\d+([\.,]\d+)?)");
  std::string digits;
  for (std::sregex_iterator it(price.begin(), price.end(), number), end; it != end; ++it) digits += it->str();
  std::string suffix = std::regex_replace(price, number, "");
  for (char& c : digits)
    if (c == ',') c = '.';
  double value = 0;
  if (!engine::text::tryParse(digits, value)) throw engine::GameError("price \"" + price + "\" holds no number");
  int old = engine::math::roundToInt(static_cast<float>(value * oldPriceMult));
  engine::Log::info(engine::text::format("{0}{1}", old, suffix));
}

void skinnedCollider::start() {
  auto* smr = getComponent<engine::SkinnedMeshRenderer>();
  skinnedMeshRenderer = smr;
  if (!smr) throw engine::GameError("skinnedCollider on \"" + gameObject().name() + "\" has no skinned mesh");
  bakedMesh = std::make_shared<engine::Mesh>();
  smr->bakeMesh(*bakedMesh);
  auto& collider = gameObject().addComponent<engine::MeshCollider>();
  collider.setMesh(bakedMesh->vertices(), bakedMesh->triangles());
  if (invisibleCollider) engine::GameObject::destroy(smr);
}

void FollowTransform::update() {
  engine::GameObject* target = targetTransform.get();
  if (!target) return;
  transform().setPosition(target->transform().position());
  if (faceForward) transform().setForward(target->transform().forward());
}
