#pragma once
// The editor's asset database as the game sees it: there is none at run time, so every look-up gives
// nothing. References resolve through the engine's asset table when they are read instead.
#include <string>
#include <string_view>

#include "engine/base/Object.h"

class ZelmAssetDatabase {
 public:
  static std::string GUIDToAssetPath(std::string_view) { return {}; }
  template <class T>
  static T* LoadAssetAtPath(std::string_view) {
    return nullptr;
  }
  static engine::Object* LoadAssetAtPath(std::string_view, const char* /*type name*/) { return nullptr; }
  static std::string AssetPathToGUID(std::string_view) { return {}; }
};
