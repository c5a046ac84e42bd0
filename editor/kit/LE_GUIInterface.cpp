/*
 * Defines the static Instance pointer, which starts out null.
 */
#include "editor/kit/LE_GUIInterface.h"

engine::Ptr<LE_GUIInterface> LE_GUIInterface::Instance;
