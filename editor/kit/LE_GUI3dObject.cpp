#include "editor/kit/LE_GUI3dObject.h"

engine::Ptr<LE_GUI3dObject> LE_GUI3dObject::Instance;
