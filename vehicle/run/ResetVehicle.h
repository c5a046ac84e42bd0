#pragma once
// The car's reset to its start pose, and the list of run parts that reset with a full restart.
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "race/run/ResetObserver.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine
namespace Tarvik {
class OndrimaVehicleController;
}

class ResetVehicle : public IResetObservable {
 public:
  // Without a controller (no car could be spawned) only the observers are kept and told.
  ResetVehicle(engine::Transform* start, Tarvik::OndrimaVehicleController* svc);

  // While set, finish triggers, checkpoint triggers and speed pads ignore the car.
  bool IsResettingFromCheckpoint = false;
  engine::Event<> OnCheckpointRestart;  // the rewind's black screen
  engine::Event<> OnBeforeReset;        // before a full restart

  // Registration order; duplicates run twice.
  void AddObserver(IResetObserver* observer) override;
  void RemoveObserver(IResetObserver* observer) override;
  void NotifyObservers() override;
  const std::vector<IResetObserver*>& Observers() const { return _observers; }

  // The car back on its start pose, kinematic until the countdown releases it.
  void Reset();

 private:
  engine::Transform* _start;
  engine::Ptr<engine::Rigidbody> _rigidbody;
  std::vector<IResetObserver*> _observers;
  engine::Ptr<Tarvik::OndrimaVehicleController> _svc;
};
