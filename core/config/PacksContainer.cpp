#include "core/config/PacksContainer.h"

PacksContainer::Pack PacksContainer::GetCurrencyPackFromID(const std::string& id) const {
  for (const Pack& pack : ActiveCurrencyPackList)
    if (pack.ID == id) return pack;
  Pack none;
  none.ID = kNoPackID;
  return none;
}

PacksContainer::PackContainments PacksContainer::GetCurrencyPackContainments(const std::string& id) const {
  for (const Pack& pack : ActiveCurrencyPackList)
    if (pack.ID == id) return pack.PackContainments;
  return {};
}
