#pragma once
// The base of every configuration asset (read-only designer data fetched by exact type), and the hooks
// of an asset with logic.

class ConfigAsset {
 public:
  virtual ~ConfigAsset() = default;
};

// `CallAwakeLogic` runs once when the holder starts, `CallLogic` at every fetch.
class IConfigLogicAttacher {
 public:
  virtual ~IConfigLogicAttacher() = default;
  virtual void CallLogic() {}
  virtual void CallAwakeLogic() {}
};
