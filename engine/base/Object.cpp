#include "engine/base/Object.h"

namespace engine {

namespace {
int g_nextId = 1;
}

Object::Object() : Object(std::string()) {}
Object::Object(std::string name) : name_(std::move(name)), id_(g_nextId++), life_(std::make_shared<int>(0)) {}
Object::~Object() = default;

}  // namespace engine
