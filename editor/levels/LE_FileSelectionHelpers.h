#pragma once
// Writing one stored track: its level text and, when the META block carries one, its icon.
#include <memory>
#include <string>

#include "engine/codecs/Bytes.h"
#include "engine/render/Texture.h"

class LE_FileSelectionHelpers {
 public:
  static constexpr int kIconWidth = 1020, kIconHeight = 256;  // pixels

  // The level text at dataPath (ending ".txt") and the META block's icon, downscaled, as PNG bytes at
  // iconPath; then, unless a track-settings popup exists, the "level saved" message. False (logged, no
  // message) when the level text could not be written.
  static bool SaveLevel(const std::string& dataPath, const std::string& iconPath, const engine::Bytes& data,
                        const engine::Bytes& meta, int removedDuplicates);
  static bool SaveToFile(const std::string& path, const engine::Bytes& bytes);
  static std::shared_ptr<engine::Texture2D> DownscaleTexture(const engine::Texture2D& texture, int width, int height);
};
