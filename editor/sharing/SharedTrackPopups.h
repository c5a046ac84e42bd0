#pragma once
// The twin popups of other players' tracks: a random track of a mode (TestTrackPopup) and one of the
// top 100 (BestTrackPopup). So far opening, closing and picking the car in the garage; the modes and
// the launch come with shared-track browsing.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

struct Car;
enum class SelectingCarFor;

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class SharedTrackPopup : public engine::Component, public IMenuInitializie {
 public:
  engine::Ptr<engine::GameObject> _window;  // shown while the popup is open
  engine::Ptr<engine::Button> _closeButton;
  engine::Ptr<engine::Button> _pickCar;

  void Init(engine::Component& sender) override;

  // Shows the popup with the garage's applied car on its card.
  void Open();
  void Close();
  // The garage in pick mode for this popup.
  void PickCar();

  const Car* ShownCar() const { return _car; }

 protected:
  virtual SelectingCarFor Kind() const = 0;
  virtual void Publish() = 0;

 private:
  const Car* _car = nullptr;
};

class TestTrackPopup : public SharedTrackPopup {
 public:
  static engine::Ptr<TestTrackPopup> Instance;
  void onDestroy() override;

 protected:
  SelectingCarFor Kind() const override;
  void Publish() override { Instance = this; }
};

class BestTrackPopup : public SharedTrackPopup {
 public:
  static engine::Ptr<BestTrackPopup> Instance;
  engine::Ptr<engine::GameObject> _openPopupBtn;  // hidden when the login turned the top 100 off

  void Init(engine::Component& sender) override;
  void onDestroy() override;

 protected:
  SelectingCarFor Kind() const override;
  void Publish() override { Instance = this; }
};
