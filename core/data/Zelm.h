#pragma once
// The framework registry: the live debug console, the persistent object holder, and the broadcast of
// a call by method name.
#include <string_view>

#include "engine/scene/Component.h"

class GUIConsole;           // core/diagnostics
class ObjectsHolderScript;  // core/services

class Zelm {
 public:
  // Set by their owners when created, cleared when destroyed.
  static GUIConsole* console;
  static ObjectsHolderScript* OH;

  // Calls the named message on every component of every active scene object, once per object. The
  // receiver's argument list holds one value: the single parameter when there is exactly one, else the
  // whole parameter list (an engine::MessageArgs, empty too). Receivers may ignore it.
  static void SendMonoMessage(std::string_view methodString, const engine::MessageArgs& parameters = {});
};
