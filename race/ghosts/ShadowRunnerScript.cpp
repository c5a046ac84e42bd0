/*
 * Plays a ghost text back as a car on the track. Init reads the records and dresses the ghost in
 * the parts of the requested car; update then moves it between recorded poses by elapsed time, and
 * past the last real record hands the body over to physics with a push. MoveShadow sets curFrame,
 * which UseNitros then compares with the nitro list, and ends in DistanceLook, which hides the
 * ghost near the player and swaps the ghost material for the full look farther away. A second
 * component, on the physics step, turns the wheels that the set-up made.
 */
#include "race/ghosts/ShadowRunnerScript.h"

#include <algorithm>
#include <cmath>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "garage/CarPaintMover.h"
#include "garage/PartFinder.h"
#include "vehicle/effects/SpecialCarLogic.h"
#include "vehicle/physics/OndrimaVehicleController.h"

engine::Ptr<ShadowRunnerScript> ShadowRunnerScript::Instance;

namespace {
template <class T, class Ref>
std::shared_ptr<T> asset(const Ref& ref) {
  return engine::AssetTable::resolveAs<T>(ref.path, ref.guid);
}

engine::Transform* partOf(const PartFinder* finder, PartKey key) { return finder ? finder->GetPartInfo(key).Part : nullptr; }

// The local position of a part plus that of its parent, as the ghost's own parts sit one level higher.
engine::Vector3 placeOf(const engine::Transform& part) {
  engine::Vector3 p = part.localPosition();
  if (const engine::Transform* parent = part.parent()) p = p + parent->localPosition();
  return p;
}

// An id of outside data that indexes no list takes the list's first entry.
int inList(int id, std::size_t size, const char* what) {
  if (id >= 0 && static_cast<std::size_t>(id) < size) return id;
  if (size > 0) engine::Log::warning(std::string("Ghost look: ") + what + " " + std::to_string(id) + " is not in the list; the first is used");
  // An empty list gives 0 as well, without a warning; there is no entry 0 then, so callers test
  // for an empty list before indexing.
  return 0;
}

// Parts made for a ghost take its layer, so the player's casts and triggers never meet them either.
void setLayerOfAll(engine::GameObject& go, int layer) {
  go.setLayer(layer);
  for (int i = 0; i < go.transform().childCount(); ++i) setLayerOfAll(go.transform().child(i)->gameObject(), layer);
}

// Searches depth first. An object with the right name but no particle system does not end the
// search; its children are still looked through.
engine::ParticleSystem* firstNamed(engine::Transform& root, std::string_view name) {
  if (root.gameObject().name() == name)
    if (auto* ps = root.gameObject().getComponent<engine::ParticleSystem>()) return ps;
  for (int i = 0; i < root.childCount(); ++i)
    if (auto* found = firstNamed(*root.child(i), name)) return found;
  return nullptr;
}
}  // namespace

void ShadowRunnerScript::Init(const std::string& shadow, CarSkin skin) {
  Instance = this;
  rb = gameObject().getComponent<engine::Rigidbody>();
  if (engine::Transform* body = transform().child(0)) _mr = body->gameObject().getComponent<engine::MeshRenderer>();
  // Kept as the ghost look that ShowFullLook puts back. Taken before InitLook, which may extend
  // the list and hand it to the body.
  if (_mr) _thisMats = _mr->sharedMaterials();
  SwitchRenderers(false);

  data.clear();
  _nitroUses.reset();
  if (auto ghost = ShadowFrames::ReadGhostText(shadow)) {
    data = std::move(ghost->frames);
    _version = ghost->version;
    timeKoeff = static_cast<float>(ghost->rate);
    if (ghost->hasNitro) {
      _nitroUses = std::move(ghost->nitroUses);
      _curNitroPos = 0;
    }
  } else {
    engine::Log::warning("A ghost whose text does not read is not played");
  }
  // The push is measured over the last five recorded frames (the last record is never shown).
  lastSavedFrame = std::max(0, static_cast<int>(data.size()) - 2 - kPushSpan);

  InitLook(skin);

  // Kinematic while MoveShadow sets the pose, so gravity and contacts do not pull the ghost off
  // the recorded path; FinishPush ends this.
  if (rb) rb->setKinematic(true);
  if (auto* player = Tarvik::OndrimaVehicleController::Instance.get()) {
    transform().setLocalPosition(player->transform().localPosition());
    transform().setLocalRotation(player->transform().localRotation());
  }
}

void ShadowRunnerScript::InitLook(const CarSkin& requested) {
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!cars || cars->Cars.empty()) return;
  CarSkin skin = requested;
  skin.CarID = inList(skin.CarID, cars->Cars.size(), "car");
  const Car& car = cars->Cars[static_cast<std::size_t>(skin.CarID)];

  // The car's template is read under an inactive holder: nothing of it wakes, moves or collides.
  engine::GameObject& holder = engine::GameObject::create("GhostCarTemplate");
  holder.setActive(false);
  engine::GameObject* model = engine::Templates::instantiate(car.PlayablePrefab.path, &holder.transform());
  const PartFinder* finder = model ? model->getComponent<PartFinder>() : nullptr;
  const PartFinder* own = _thisPartFinder.get();

  // Body.
  engine::Transform* carBody = partOf(finder, PartKey::colors);
  engine::Transform* ghostBody = partOf(own, PartKey::colors);
  if (carBody && ghostBody) {
    if (auto* mr = carBody->gameObject().getComponent<engine::MeshRenderer>()) _inMats = mr->sharedMaterials();
    auto* from = carBody->gameObject().getComponent<engine::MeshFilter>();
    auto* to = ghostBody->gameObject().getComponent<engine::MeshFilter>();
    if (from && to) to->setSharedMesh(from->sharedMesh());
    ghostBody->setLocalPosition(placeOf(*carBody));
  }

  // Nitro flames where the car's are.
  if (engine::Transform* nos = transform().find("NOS"); nos && model) {
    if (engine::ParticleSystem* carNos = firstNamed(model->transform(), "NOS")) {
      engine::Transform& at = carNos->transform();
      nos->setLocalPosition(placeOf(at));
      for (int i = 0; i < 2; ++i)
        if (nos->child(i) && at.child(i)) nos->child(i)->setLocalPosition(at.child(i)->localPosition());
    }
  }

  // Wheels, under the ghost's child 1.
  _wheelsRenderers.clear();
  auto* wheelsList = ConfigContainer::GetConfigFile<WheelsContainer>();
  engine::Transform* ghostWheels = transform().child(1);
  engine::Transform* carWheels = partOf(finder, PartKey::wheels);
  if (wheelsList && !wheelsList->Wheels.empty() && ghostWheels && carWheels) {
    const CarWheel& wheel = wheelsList->Wheels[static_cast<std::size_t>(inList(skin.WheelID, wheelsList->Wheels.size(), "wheel"))];
    // Gathered first, because destroying a child shifts the indices of those after it. Destruction
    // is immediate so that the new wheels take the holder's first places, where
    // ShadowWheelsRotator looks for them.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < ghostWheels->childCount(); ++i) old.push_back(&ghostWheels->child(i)->gameObject());
    for (engine::GameObject* o : old) engine::GameObject::destroyImmediate(o);
    for (int i = 0; i < 4; ++i) {
      const GORef& side = (i == 1 || i == 3) ? wheel.RightWheel : wheel.LeftWheel;
      engine::Transform* slot = carWheels->child(i);
      engine::GameObject* made = side.path.empty() ? nullptr : engine::Templates::instantiate(side.path, ghostWheels);
      if (!made) continue;
      setLayerOfAll(*made, gameObject().layer());
      if (slot) {
        made->transform().setLocalPosition(slot->localPosition());
        made->transform().setLocalRotation(slot->localRotation());
        made->transform().setLocalScale(slot->localScale());
        engine::Transform* pivot = slot->child(0);
        engine::Transform* newPivot = made->transform().child(0);
        if (pivot && newPivot) {
          newPivot->setLocalPosition(pivot->localPosition());
          if (pivot->child(0) && newPivot->child(0)) newPivot->child(0)->setLocalScale(pivot->child(0)->localScale());
        }
      }
      std::vector<engine::MeshRenderer*> renderers = made->getComponentsInChildren<engine::MeshRenderer>();
      for (engine::MeshRenderer* r : renderers) {
        // The wheel's own material is saved before the ghost material replaces it. The first one
        // found serves all the wheel renderers in the full look.
        if (!_wheelMat) _wheelMat = r->sharedMaterial();
        if (_shadowMaterial) r->setSharedMaterial(_shadowMaterial);
        _wheelsRenderers.emplace_back(r);
      }
    }
  }

  // Paint: the decal of the car's own list with the body colour on a copy.
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  auto* colours = ConfigContainer::GetConfigFile<PaintsContainer>();
  if (decals) {
    // The choice falls back in steps: the requested decal, the car's number 0, then the first
    // material of the template's body.
    const CarPaint* paint = CarPaintOf(car, skin.MatID, *decals);
    if (!paint) paint = CarPaintOf(car, 0, *decals);
    std::shared_ptr<engine::Material> base = paint ? asset<engine::Material>(paint->Material) : nullptr;
    if (!base && !_inMats.empty()) base = _inMats.front();
    if (base) {
      // Colours go on a copy, as the base may be shared with other objects that use the same
      // material.
      _newMat = base->copy();
      if (colours && !colours->ColorPaints.empty()) {
        const CarColorPaint& c =
            colours->ColorPaints[static_cast<std::size_t>(inList(skin.ColorID, colours->ColorPaints.size(), "colour"))];
        _newMat->setColor("_Color", c.Color);
        _newMat->setColor("_SpecularColor", c.SpecularColor);
        _newMat->setColor("_RimColor", c.RimColor);
      }
      if (paint && paint->Animated) gameObject().addComponent<CarPaintMover>().Init(*paint, _newMat);
    }
  }

  // Under-car shadow (and the neon beside it): their holder shows with the full look.
  engine::Transform* carShadow = partOf(finder, PartKey::shadows);
  if (engine::Transform* ghostShadow = partOf(own, PartKey::shadows)) {
    auto* projector = ghostShadow->gameObject().getComponent<engine::DecalProjector>();
    auto* carProjector = carShadow ? carShadow->gameObject().getComponent<engine::DecalProjector>() : nullptr;
    if (projector && carProjector && carProjector->material) projector->material = carProjector->material;
    // ShowFullLook switches this holder on and off, so the ghost's own root must not be taken:
    // that would turn off the whole ghost.
    if (engine::Transform* holderOf = ghostShadow->parent(); holderOf && holderOf != &transform()) {
      _shadowNeonParent = &holderOf->gameObject();
      if (carShadow) holderOf->setLocalPosition(placeOf(*carShadow));
    }
  }

  // Sign.
  auto* signs = ConfigContainer::GetConfigFile<SignsContainer>();
  if (engine::Transform* ghostSign = partOf(own, PartKey::signs)) {
    _signRes = &ghostSign->gameObject();
    if (engine::Transform* carSign = partOf(finder, PartKey::signs)) {
      ghostSign->setLocalPosition(placeOf(*carSign));
      ghostSign->setLocalRotation(carSign->localRotation());
      ghostSign->setLocalScale(carSign->localScale());
    }
    if (signs && !signs->CarSigns.empty()) {
      const CarSign& sign = signs->CarSigns[static_cast<std::size_t>(inList(skin.SignID, signs->CarSigns.size(), "sign"))];
      if (!sign.SignPrefab.path.empty())
        if (engine::GameObject* made = engine::Templates::instantiate(sign.SignPrefab.path, ghostSign))
          setLayerOfAll(*made, gameObject().layer());
    }
  }

  // Neon: only an id of the list other than 0 lights it.
  auto* lights = ConfigContainer::GetConfigFile<LightsContainer>();
  if (engine::Transform* ghostLights = partOf(own, PartKey::lights); ghostLights && lights && skin.NeonID != 0) {
    // The bounds are tested here instead of with inList, whose fallback 0 stands for no neon.
    if (skin.NeonID > 0 && static_cast<std::size_t>(skin.NeonID) < lights->Lights.size()) {
      auto* projector = ghostLights->gameObject().getComponent<engine::DecalProjector>();
      engine::Transform* carLights = partOf(finder, PartKey::lights);
      auto* carProjector = carLights ? carLights->gameObject().getComponent<engine::DecalProjector>() : nullptr;
      if (projector) {
        std::shared_ptr<engine::Material> glow =
            carProjector && carProjector->material ? carProjector->material->copy() : projector->material;
        if (glow) glow->setColor("_Color", lights->Lights[static_cast<std::size_t>(skin.NeonID)].LightMaterial);
        projector->material = glow;
        projector->setEnabled(true);
      }
    } else {
      engine::Log::warning("Ghost look: neon " + std::to_string(skin.NeonID) + " is not in the list; no neon");
    }
  }

  // Special cars keep their lamps; a police car's siren starts off.
  if (car.Special != CarSpecial::None) {
    auto& special = gameObject().addComponent<SpecialCarLogic>();
    special.Init(car.Special);
    _specialCarLogic = &special;
    if (car.Special == CarSpecial::Police) {
      special.SirenLightsWorking = false;
      if (_thisMats.size() <= 4 && _shadowMaterial) {
        _thisMats.push_back(_shadowMaterial);
        _thisMats.push_back(_shadowMaterial);
      }
    }
    if (_mr) _mr->setSharedMaterials(_thisMats);
  }

  // Body height: the car's body sits where its parts put it.
  if (engine::Transform* child0 = transform().child(0); child0 && carBody) {
    // The height is the sum of two levels: the body's parent and grandparent, or, when the parent
    // is named "Body Mesh", the body and that parent. With 0.3 and 0.1 the ghost's child 0 goes to
    // 0.4, its x and z kept.
    const engine::Transform* a = carBody->parent() && carBody->parent()->gameObject().name() != "Body Mesh" ? carBody->parent() : carBody;
    float height = a->localPosition().y + (a->parent() ? a->parent()->localPosition().y : 0.0f);
    engine::Vector3 p = child0->localPosition();
    child0->setLocalPosition({p.x, height, p.z});
  }

  // Comes last, as the finder and the car's transforms used above live under this holder. The
  // materials kept in _inMats are shared pointers and outlive it.
  engine::GameObject::destroyImmediate(&holder);
}

// A version 2 ghost with rate 5 plays at 4.853 frames a second, so 100 frames take about 20.6 s
// instead of 20.
float ShadowRunnerScript::Rate() const { return _version == 2 ? timeKoeff - 0.147f : timeKoeff; }

void ShadowRunnerScript::update() {
  MoveShadow();
  UseNitros();
}

void ShadowRunnerScript::MoveShadow() {
  // A ghost whose text did not read ends here: its list is empty and lastSavedFrame is 0, so two
  // records would be needed.
  if (_shadowFinished || data.size() < static_cast<std::size_t>(lastSavedFrame) + 2) return;
  const float rate = Rate();
  if (!(rate > 0)) return;  // a header without a rate: the ghost stays where it is
  const float now = engine::Time::time();
  // Zero means not started. The clock and the start pose are taken at the first update that gets
  // here, not in Init; the ghost then glides from that pose to the first record.
  if (startTime == 0) {
    startTime = now;
    startPos = transform().position();
    startRot = transform().rotation();
  }
  lastTime = now - startTime;
  // A rewind can set playback just before its start: the ghost waits at its first pose.
  const float t = std::max(0.0f, lastTime * rate);
  // In a recording without rewinds, record k was written when k + 1 intervals had passed, and it
  // is reached again at t = k + 1. At rate 5, after 0.5 s, t is 2.5, so e is 2 and f is 0.5: the
  // pose is halfway from record 1 to record 2, and curFrame is 1.
  const int e = static_cast<int>(std::floor(t));
  curFrame = e - 1;
  const int n = static_cast<int>(data.size());
  // The last record is all zero, so moving toward it would pull the ghost to the origin. With 27
  // records playback ends at e = 26, on reaching record 25, and the code below indexes no further
  // than 25.
  if (e - 1 >= n - 2) {
    FinishPush();
    return;
  }
  const float f = std::clamp(t - static_cast<float>(e), 0.0f, 1.0f);
  engine::Vector3 fromPos = e == 0 ? startPos : data[static_cast<std::size_t>(e - 1)].pos;
  engine::Quaternion fromRot = e == 0 ? startRot : data[static_cast<std::size_t>(e - 1)].rot;
  const RecordedMotionData& to = data[static_cast<std::size_t>(e)];
  engine::Vector3 pos = fromPos + (to.pos - fromPos) * f;
  engine::Quaternion rot = engine::Quaternion::slerp(fromRot, to.rot, f);
  transform().setPositionAndRotation(pos, rot);
  if (engine::Rigidbody* body = rb.get()) {
    body->setPosition(pos);
    body->setRotation(rot);
  }
  DistanceLook();
}

// Runs once, since MoveShadow returns early after it; DistanceLook is then no longer called from
// there. The push grows with the straight distance between two records near the end, so a ghost
// that finished fast is thrown harder than one that rolled out slowly.
void ShadowRunnerScript::FinishPush() {
  _shadowFinished = true;
  const int last = static_cast<int>(data.size()) - 2;
  const int from = std::clamp(lastSavedFrame, 0, last);
  const int to = std::min(from + kPushSpan, last);
  const float d = (data[static_cast<std::size_t>(to)].pos - data[static_cast<std::size_t>(from)].pos).magnitude();
  // A trigger does not block, so a ghost left as one would fall through the road once gravity is
  // on.
  if (auto* collider = gameObject().getComponent<engine::Collider>()) collider->setTrigger(false);
  if (engine::Rigidbody* body = rb.get()) {
    body->setKinematic(false);
    // With mass 1 the impulse equals the change of speed: a distance of 10 adds 10 ×
    // kPushPerMetre.
    body->setMass(1);
    body->setUseGravity(true);
    body->addForce(transform().forward() * (kPushPerMetre * d), engine::ForceMode::Impulse);
  }
}

// Picks the look from the distance to the player. The full look comes on above one limit and goes
// off inside a separate band; elsewhere it is left as it was. _skinChanged holds the current look,
// so materials are set at a change and not again in every update.
void ShadowRunnerScript::DistanceLook() {
  auto* player = Tarvik::OndrimaVehicleController::Instance.get();
  if (!player) return;
  engine::Vector3 at = rb ? rb->position() : transform().position();
  const float d = (player->transform().position() - at).magnitude();
  SwitchRenderers(d >= kHideBelow);
  if (d > kFullLookAbove && !_skinChanged) ShowFullLook(true);
  else if (d > kGhostLookFrom && d < kGhostLookTo && _skinChanged) ShowFullLook(false);
}

void ShadowRunnerScript::ShowFullLook(bool full) {
  _skinChanged = full;
  if (SpecialCarLogic* special = _specialCarLogic.get()) special->SirenLightsWorking = full;
  if (engine::MeshRenderer* body = _mr.get()) {
    if (full) {
      std::vector<std::shared_ptr<engine::Material>> mats = _inMats;
      if (mats.empty()) mats.resize(1);
      if (_newMat) mats[0] = _newMat;
      body->setSharedMaterials(std::move(mats));
    } else {
      body->setSharedMaterials(_thisMats);
    }
  }
  for (auto& wheel : _wheelsRenderers)
    if (engine::MeshRenderer* r = wheel.get()) r->setSharedMaterial(full ? _wheelMat : _shadowMaterial);
  if (engine::GameObject* holder = _shadowNeonParent.get()) holder->setActive(full);
  if (engine::GameObject* sign = _signRes.get()) sign->setActive(full);
}

void ShadowRunnerScript::SwitchRenderers(bool isOn) {
  engine::MeshRenderer* body = _mr.get();
  if (!body || body->enabled() == isOn) return;
  body->setEnabled(isOn);
  for (auto& wheel : _wheelsRenderers)
    if (engine::MeshRenderer* r = wheel.get()) r->setEnabled(isOn);
}

// Goes through the uses in list order and moves to the next when one ends. curFrame can stay the
// same for many updates (about 12 at 60 updates a second and rate 5), so _usingNitro keeps the
// flames from being started again.
void ShadowRunnerScript::UseNitros() {
  if (!_nitroUses || _curNitroPos >= static_cast<int>(_nitroUses->size())) return;
  auto [s, e] = (*_nitroUses)[static_cast<std::size_t>(_curNitroPos)];
  engine::ParticleSystem* flames = _nitroEff.get();
  if (s == curFrame && !_usingNitro) {
    _usingNitro = true;
    if (flames) {
      flames->gameObject().setActive(true);
      flames->play();
    }
  }
  // A separate test, not an else: a use such as 7,7 starts and ends in the same update, and the
  // next one can follow.
  if (e == curFrame && _usingNitro) {
    _usingNitro = false;
    if (flames) {
      flames->stop();
      flames->gameObject().setActive(false);
    }
    ++_curNitroPos;
  }
}

void ShadowWheelsRotator::start() {
  _srs = gameObject().getComponent<ShadowRunnerScript>();
  // The same point that fixedUpdate measures, so the first step does not see a jump of one forward
  // length.
  prevPos = transform().position() + transform().forward();
}

// Collects the innermost first child of up to four wheels; a wheel without that nesting is left
// out. _firstWheel remembers which set was taken.
void ShadowWheelsRotator::TakeWheels() {
  _wheels.clear();
  engine::Transform* holder = transform().child(1);
  _firstWheel = holder ? holder->child(0) : nullptr;
  for (int i = 0; holder && i < 4; ++i) {
    engine::Transform* wheel = holder->child(i);
    engine::Transform* pivot = wheel ? wheel->child(0) : nullptr;
    if (engine::Transform* mesh = pivot ? pivot->child(0) : nullptr) _wheels.push_back(mesh);
  }
}

void ShadowWheelsRotator::fixedUpdate() {
  // The ghost's set-up replaces its wheels: take the new ones when they change.
  engine::Transform* holder = transform().child(1);
  // A different first child means the cached pointers belong to wheels that InitLook has
  // destroyed.
  if ((holder ? holder->child(0) : nullptr) != _firstWheel) TakeWheels();
  engine::Vector3 p = transform().position() + transform().forward();
  // Movement is read on world Z alone. From z 10 to 10.5 delta is 0.5 and the turn is _speed × the
  // curve's value at 0.5; going back to 10 turns the wheels the other way, and no movement gives
  // 0.
  const float delta = p.z - prevPos.z;
  const float sign = delta > 0 ? 1.0f : (delta < 0 ? -1.0f : 0.0f);
  const float turn = sign * _speed * _speedPerVel.evaluate(std::fabs(delta));
  for (engine::Transform* wheel : _wheels) {
    engine::Vector3 e = wheel->localEulerAngles();
    wheel->setLocalEulerAngles({e.x + turn, e.y, e.z});
  }
  prevPos = p;
}
