#pragma once
// The local level store: the header readers of a track's two blocks. They read bytes only and touch
// neither the scene nor the editor. Listing, saving and deleting come with the editor's track list.
#include "engine/codecs/Bytes.h"
#include "race/run/TrackDataBus.h"

class LE_LevelDatabase_Default {
 public:
  // The custom data of a DATA block; a new record (with a warning) when it cannot be read.
  static TrackCustomData LoadCustomData(engine::ByteView data);
  // The class letter of a META block; `C`, the value of a new record, when it is too short or unreadable.
  static TrackSafeCustomData LoadSafeCustomData(engine::ByteView meta);
};
