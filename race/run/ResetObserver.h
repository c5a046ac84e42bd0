#pragma once
// A full restart notifies the run's parts in the order they registered.

class IResetObserver {
 public:
  virtual ~IResetObserver() = default;
  // Called after every full restart.
  virtual void UpdateObserver() {}
};

class IResetObservable {
 public:
  virtual ~IResetObservable() = default;
  virtual void AddObserver(IResetObserver* observer) = 0;
  virtual void RemoveObserver(IResetObserver* observer) = 0;
  virtual void NotifyObservers() = 0;
};
