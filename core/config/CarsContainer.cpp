#include "core/config/CarsContainer.h"

#include "engine/base/Error.h"

int CarsContainer::GetIndexByName(const std::string& carName) const {
  for (std::size_t i = 0; i < Cars.size(); ++i)
    if (Cars[i].Name == carName) return static_cast<int>(i);
  return -1;
}

void CarsContainer::CallAwakeLogic() {
  for (std::size_t i = 0; i < Cars.size(); ++i) Cars[i].ID = static_cast<int>(i);
}

const CarPaint* CarPaintOf(const Car& car, int index, const ColorsContainer& decals) {
  const PartLink* link = engine::checkedAt(car.Paints, index);
  return link ? decals.FindCommonPaint(link->name) : nullptr;
}

const CarColorPaint* DefaultColorOf(const Car& car, const PaintsContainer& paints) {
  if (!car.DefaultColor) return nullptr;
  for (const auto& c : paints.ColorPaints)
    if (c.name == car.DefaultColor.name) return &c;
  return nullptr;
}
