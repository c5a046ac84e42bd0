#pragma once
// Keeps hold of a command's group members across undo and redo: each member is remembered by its
// scene-object name and command id and found again among the living level objects; members added
// under an object after the command was made are recorded so that an undo can make them again.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/kit/LE_Object.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

class EditorObjectFinder {
 public:
  struct NewChildData {
    engine::Ptr<LE_Object> obj;  // the template (the LE_Object of the child's name), or none
    std::string ChildrenPath;
    engine::Vector3 ChildrenPose;
    engine::Quaternion ChildrenRot;
    engine::Color ChildrenColor;
    std::int32_t ChildrenUID = -1;
    std::int32_t ChildrenVariant = 0;
    std::int32_t ChildrenID = 0;
  };

  explicit EditorObjectFinder(std::vector<engine::Ptr<LE_Object>> children) : _instancedChildren(std::move(children)) {}

  void InitChildrenData();
  // Dead entries of `children` become the living object of the same name and id (or stay empty).
  void FindMissingChildren(std::vector<engine::Ptr<LE_Object>>& children) const;
  static LE_Object* FindEqualToMissing(const std::string& name, std::int32_t cmdID);
  // The active level objects under `obj` (itself left out) that `writtenChildren` does not hold.
  void FindNewChildren(const LE_Object& obj, const std::vector<engine::Ptr<LE_Object>>& writtenChildren);

  std::vector<engine::Ptr<LE_Object>> _instancedChildren;
  std::vector<std::string> ChildrenNames;
  std::vector<std::int32_t> ChildrenCmdIDS;
  std::vector<NewChildData> NewChildren;
};
