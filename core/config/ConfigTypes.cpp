#include "core/config/ConfigTypes.h"

#include "core/config/BotCustomizationConfig.h"
#include "core/config/CarConfig.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/MiscConfig.h"
#include "core/config/PacksContainer.h"
#include "core/config/QuestConfig.h"
#include "core/config/RewardsContainer.h"
#include "core/config/SeasonPassConfig.h"
#include "core/config/SoundsContainer.h"
#include "core/config/UpgradesContainer.h"

void RegisterConfigAssetTypes() {
  ConfigContainer::RegisterType<CarsContainer>("CarsContainer");
  ConfigContainer::RegisterType<PaintsContainer>("PaintsContainer");
  ConfigContainer::RegisterType<ColorsContainer>("ColorsContainer");
  ConfigContainer::RegisterType<LightsContainer>("LightsContainer");
  ConfigContainer::RegisterType<SignsContainer>("SignsContainer");
  ConfigContainer::RegisterType<WheelsContainer>("WheelsContainer");
  ConfigContainer::RegisterType<PaintMoverSettingsContainer>("PaintMoverSettingsContainer");
  ConfigContainer::RegisterType<CarConfigsContainer>("CarConfigsContainer");
  ConfigContainer::RegisterType<CarEffectsConfig>("CarEffectsConfig");
  ConfigContainer::RegisterType<DriftSettings>("DriftSettings");
  ConfigContainer::RegisterType<PhysicsMaterialContainer>("PhysicsMaterialContainer");
  ConfigContainer::RegisterType<CarSpecialContainer>("CarSpecialContainer");
  ConfigContainer::RegisterType<LocalLevelsContainer>("LocalLevelsContainer");
  ConfigContainer::RegisterType<InterfaceConfig>("InterfaceConfig");
  ConfigContainer::RegisterType<RewardsContainer>("RewardsContainer");
  ConfigContainer::RegisterType<SoundsContainer>("SoundsContainer");
  ConfigContainer::RegisterType<UpgradesContainer>("UpgradesContainer");
  ConfigContainer::RegisterType<BotCustomizationConfig>("BotCustomizationConfig");
  ConfigContainer::RegisterType<LocalizeKeysContainer>("LocalizeKeysContainer");
  ConfigContainer::RegisterType<SocialNetsContainer>("SocialNetsContainer");
  ConfigContainer::RegisterType<GraphicsSettingsContainer>("GraphicsSettingsContainer");
  ConfigContainer::RegisterType<PerLayerCullingSettings>("PerLayerCullingSettings");
  ConfigContainer::RegisterType<RecourcesReferencesContainer>("RecourcesReferencesContainer");
  ConfigContainer::RegisterType<EditorControlsSettings>("EditorControlsSettings");
  ConfigContainer::RegisterType<MaterialMoverSettings>("MaterialMoverSettings");
  ConfigContainer::RegisterType<FuelSettings>("FuelSettings");
  ConfigContainer::RegisterType<PacksContainer>("PacksContainer");
  ConfigContainer::RegisterType<SeasonPassConfig>("SeasonPassConfig");
  ConfigContainer::RegisterType<QuestConfigSO>("QuestConfigSO");
}
