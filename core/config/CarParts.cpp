#include "core/config/CarParts.h"

#include "engine/base/Error.h"

namespace {
// Ordinal, case-sensitive, first match.
template <class List>
int indexByName(const List& list, const std::string& name, int miss) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return miss;
}
}  // namespace

int PaintsContainer::GetPartsIndexByName(const std::string& name) const { return indexByName(ColorPaints, name, 0); }
const PartInfo* PaintsContainer::partAt(int index) const { return engine::checkedAt(ColorPaints, index); }

int ColorsContainer::GetPartsIndexByName(const std::string& name) const { return indexByName(CommonPaints, name, -1); }
const PartInfo* ColorsContainer::partAt(int index) const { return engine::checkedAt(Colors, index); }
const CarPaint* ColorsContainer::FindCommonPaint(const std::string& name) const {
  return engine::checkedAt(CommonPaints, indexByName(CommonPaints, name, -1));
}

int LightsContainer::GetPartsIndexByName(const std::string& name) const { return indexByName(Lights, name, 0); }
const PartInfo* LightsContainer::partAt(int index) const { return engine::checkedAt(Lights, index); }

int SignsContainer::GetPartsIndexByName(const std::string& name) const { return indexByName(CarSigns, name, 0); }
const PartInfo* SignsContainer::partAt(int index) const { return engine::checkedAt(CarSigns, index); }

int WheelsContainer::GetPartsIndexByName(const std::string& name) const { return indexByName(Wheels, name, 0); }
const PartInfo* WheelsContainer::partAt(int index) const { return engine::checkedAt(Wheels, index); }

const PaintMoverSettings* PaintMoverSettingsContainer::GetSettings(PaintMoverType type) const {
  for (const auto& pair : MoverSettings)
    if (pair.MoverType == type) return &pair.MoverSettings;
  return nullptr;
}
