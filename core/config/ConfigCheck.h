#pragma once
// The load-time check of the designer data: every rule the game's lookups rely on (no empty pool, a
// card's minimum below its maximum, the required handling and sound sets, every index and name one
// asset gives into another's list). Each problem names the asset and the field, and is logged as an
// error; the data is used as it stands, each lookup keeping its own fallback.
#include <memory>
#include <string>
#include <vector>

class ConfigAsset;

class BotCustomizationConfig;
class CarConfigsContainer;
class CarsContainer;
class ColorsContainer;
class GraphicsSettingsContainer;
class InterfaceConfig;
class LightsContainer;
class LocalLevelsContainer;
class LocalizeKeysContainer;
class PacksContainer;
class PaintsContainer;
class PhysicsMaterialContainer;
class QuestConfigSO;
class RewardsContainer;
class SeasonPassConfig;
class SignsContainer;
class SoundsContainer;
class UpgradesContainer;
class WheelsContainer;

// The assets to check; an asset left out is skipped, and so are the checks that need it.
struct ConfigSet {
  const CarsContainer* cars = nullptr;
  const PaintsContainer* paints = nullptr;
  const ColorsContainer* decals = nullptr;
  const LightsContainer* lights = nullptr;
  const SignsContainer* signs = nullptr;
  const WheelsContainer* wheels = nullptr;
  const CarConfigsContainer* handling = nullptr;
  const PhysicsMaterialContainer* surfaces = nullptr;
  const LocalLevelsContainer* levels = nullptr;
  const InterfaceConfig* interface = nullptr;
  const RewardsContainer* rewards = nullptr;
  const SoundsContainer* sounds = nullptr;
  const UpgradesContainer* upgrades = nullptr;
  const BotCustomizationConfig* bots = nullptr;
  const LocalizeKeysContainer* cupKeys = nullptr;
  const GraphicsSettingsContainer* graphics = nullptr;
  const PacksContainer* packs = nullptr;
  const SeasonPassConfig* seasonPass = nullptr;
  const QuestConfigSO* quests = nullptr;

  // The first asset of each exact type in a holder's list, as a fetch would find it.
  static ConfigSet Of(const std::vector<std::shared_ptr<ConfigAsset>>& assets);
};

namespace ConfigCheck {

// The car ids the start-up and the tutorial take without looking.
inline constexpr int kDefaultCarID = 24;
inline constexpr int kTutorialCarID = 1;
// The career cups: ListIDs 1 to 7 at cup indexes 0 to 6, as quick play's next-cup order names them.
inline constexpr int kCareerCups = 7;
// The graphics quality levels (0 to 4), each with its culling set.
inline constexpr int kQualityLevels = 5;
// The sound sets the car, the skid marks, the drift gates and the upgrade page ask for by name.
extern const std::vector<std::string> kRequiredSoundSets;

// Every problem found, as "Asset.field: what is wrong"; each one is also logged as an error.
std::vector<std::string> Run(const ConfigSet& set);

}  // namespace ConfigCheck
