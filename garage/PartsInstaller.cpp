#include "garage/PartsInstaller.h"

#include <string>
#include <vector>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "garage/CarPaintMover.h"
#include "garage/PartFinder.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {
CarBus& bus() { return TrackDataBus::Instance().Data.CarBus; }

engine::Transform* part(engine::GameObject& car, PartKey key) {
  auto* finder = car.getComponent<PartFinder>();
  return finder ? finder->GetPartInfo(key).Part : nullptr;
}

template <class T, class Ref>
std::shared_ptr<T> asset(const Ref& ref) {
  return engine::AssetTable::resolveAs<T>(ref.path, ref.guid);
}

bool sameColor(engine::Color a, engine::Color b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}
}  // namespace

engine::MeshRenderer* PartsInstaller::BodyRenderer(engine::GameObject& car) {
  engine::Transform* body = part(car, PartKey::colors);
  return body ? body->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
}

void PartsInstaller::SetBodyMaterial(engine::MeshRenderer& body, std::shared_ptr<engine::Material> material) {
  std::vector<std::shared_ptr<engine::Material>> slots = body.sharedMaterials();
  if (slots.empty()) slots.resize(1);
  slots[0] = std::move(material);
  body.setSharedMaterials(std::move(slots));
}

void ColorPaintInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::MeshRenderer* body = BodyRenderer(car);
  if (!body || !body->sharedMaterial()) return;
  auto coloured = body->sharedMaterial()->copy();
  coloured->setColor("_Color", bus().CarColor);
  coloured->setColor("_SpecularColor", bus().CarSpecularColor);
  coloured->setColor("_RimColor", bus().CarRimColor);
  SetBodyMaterial(*body, std::move(coloured));
}

void ColorsInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::MeshRenderer* body = BodyRenderer(car);
  if (!body) return;
  auto decal = asset<engine::Material>(bus().CarMaterial);
  if (decal) SetBodyMaterial(*body, decal);
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  if (!cars || !decals) return;
  for (const Car& entry : cars->Cars) {
    if (!(entry.PlayablePrefab == bus().CarPrefab)) continue;
    for (int i = 0; i < static_cast<int>(entry.Paints.size()); ++i) {
      const CarPaint* paint = CarPaintOf(entry, i, *decals);
      if (paint && paint->Animated && paint->Material == bus().CarMaterial) {
        car.addComponent<CarPaintMover>().Init(*paint, *body);
        engine::Log::info("This cars paint is animated");
        return;
      }
    }
    return;
  }
}

void LightsInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::Transform* lights = part(car, PartKey::lights);
  auto* projector = lights ? lights->gameObject().getComponent<engine::DecalProjector>() : nullptr;
  if (!projector) return;
  if (sameColor(bus().Shadow, engine::Color::black())) {
    projector->setEnabled(false);
    return;
  }
  projector->setEnabled(true);
  if (projector->material) {
    auto glow = projector->material->copy();
    glow->setColor("_Color", bus().Shadow);
    projector->material = std::move(glow);
  }
}

void WheelsInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::Transform* wheels = part(car, PartKey::wheels);
  if (!wheels) return;
  Tarvik::OndrimaVehicleController* svc = PlayerSetup::Instance ? PlayerSetup::Instance->GetSVC() : nullptr;
  // The removed slots go at the end of the frame, so slot i + 1 is still child i + 1 while slot i is done.
  for (int i = 0; i < 4; ++i) {
    engine::Transform* slot = wheels->child(i);
    if (!slot) return;
    engine::Transform* pivot = slot->child(0);
    engine::Transform* mesh = pivot ? pivot->child(0) : nullptr;
    engine::Vector3 slotPos = slot->localPosition();
    engine::Vector3 pivotPos = pivot ? pivot->localPosition() : engine::Vector3{};
    engine::Vector3 meshScale = mesh ? mesh->localScale() : engine::Vector3::one();
    const GORef& side = (i == 1 || i == 3) ? bus().RightWheel : bus().LeftWheel;
    if (side.path.empty()) continue;
    engine::GameObject* wheel = engine::Templates::instantiate(side.path, wheels);
    if (!wheel) continue;
    engine::GameObject::destroy(slot->gameObject());
    wheel->transform().setLocalPosition(slotPos);
    if (engine::Transform* newPivot = wheel->transform().child(0)) {
      newPivot->setLocalPosition(pivotPos);
      if (engine::Transform* newMesh = newPivot->child(0)) newMesh->setLocalScale(meshScale);
    }
    if (svc && i < static_cast<int>(svc->Wheels.size())) svc->Wheels[static_cast<std::size_t>(i)] = &wheel->transform();
  }
}

void SignsInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::Transform* signs = part(car, PartKey::signs);
  if (!signs || bus().Sign.path.empty()) return;
  engine::Templates::instantiate(bus().Sign.path, signs);
}
