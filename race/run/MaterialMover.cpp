#include "race/run/MaterialMover.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void MaterialMover::SetMSettings(const MoverSettings& settings) {
  _settings = settings;
  const engine::Material* original = settings.OriginalMaterial;
  _settings.InstanceMaterial = original ? original->copy() : nullptr;
}

engine::Vector2 MaterialMover::GetMovement(float s) {
  switch (_settings.MovementType) {
    case MovementType::Right:
    case MovementType::BigRight: return {-s, 0};
    case MovementType::Left:
    case MovementType::Veldrano:
    case MovementType::BigLeft: return {s, 0};
    case MovementType::Up:
    case MovementType::BigUp:
    case MovementType::GOGO:
    case MovementType::STOP: return {0, -s};
    case MovementType::Down:
    case MovementType::Warning:
    case MovementType::BigDown: return {0, s};
    case MovementType::GIF: {
      if (_gifXCounter == 3) {
        _prevStep = 0;
        _gifXCounter = 0;
        _wholeYStep -= 0.125f;
      } else {
        ++_gifXCounter;
      }
      return {s, _wholeYStep};
    }
    default: return {0, 0};
  }
}

void MaterialMover::Update(float dt) {
  if (!_settings.InstanceMaterial) {
    engine::Log::warning("Настрой конфиг файл, прежде чем выбирать этот тип движения.");
    return;
  }
  const float step = _settings.Step;
  if ((step == 0 && _currentSpeed > 0.25f) || (step != 0 && _currentSpeed > step)) {
    _currentSpeed = 0;
    _prevStep += step == 0 ? 0.25f : step * std::max(_settings.Speed, 1.0f);
    _settings.InstanceMaterial->setTextureOffset(engine::Material::kMainTex, GetMovement(_prevStep));
  }
  _currentSpeed += _settings.Speed * dt;
}

void MaterialMoverCaller::update() {
  // The menu shows pieces still.
  engine::Scene* active = engine::Engine::current().scenes().activeScene();
  if (active && active->name() == "MenuScene") return;
  if (Mover) Mover->Update(engine::Time::deltaTime());
}
