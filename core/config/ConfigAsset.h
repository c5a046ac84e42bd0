#pragma once
// The base of every configuration asset (read-only designer data fetched by exact type), and the hooks
// of an asset with logic.

class ConfigAsset {
 public:
  virtual ~ConfigAsset() = default;
};

// `CallLogic` runs at every fetch of the asset, `CallAwakeLogic` once when the holder starts.
class IConfigLogicAttacher {
 public:
  virtual ~IConfigLogicAttacher() = default;
  virtual void CallLogic() {}
  virtual void CallAwakeLogic() {}
};
