#include "core/config/CarsContainer.h"

int CarsContainer::GetIndexByName(const std::string& carName) const {
  for (std::size_t i = 0; i < Cars.size(); ++i)
    if (Cars[i].Name == carName) return static_cast<int>(i);
  return -1;
}

void CarsContainer::CallAwakeLogic() {
  for (std::size_t i = 0; i < Cars.size(); ++i) Cars[i].ID = static_cast<int>(i);
}
