/*
 * Finds a car model's parts by key and fills an empty list with one pair per key.
 */
#include "garage/PartFinder.h"

PartKeyPair PartFinder::GetPartInfo(PartKey key) const {
  for (auto it = PartsKeysPairs.rbegin(); it != PartsKeysPairs.rend(); ++it)
    if (it->Key == key) return *it;
  return {};
}

void PartFinder::OnValidate() {
  if (!PartsKeysPairs.empty()) return;
  const char* names[] = {"wheels", "signs", "lights", "colors", "shadows"};
  // The index is cast to the key, so the names must keep the order of PartKey.
  for (int i = 0; i < 5; ++i) PartsKeysPairs.push_back({names[i], static_cast<PartKey>(i), nullptr});
}
