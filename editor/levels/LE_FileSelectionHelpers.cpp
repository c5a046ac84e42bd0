#include "editor/levels/LE_FileSelectionHelpers.h"

#include "core/ui/MessagePanel.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LevelBlocks.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "engine/base/Log.h"

bool LE_FileSelectionHelpers::SaveLevel(const std::string& dataPath, const std::string& iconPath,
                                        const engine::Bytes& data, const engine::Bytes& meta, int) {
  std::string_view base(dataPath);
  if (base.ends_with(".txt")) base.remove_suffix(4);
  if (ExampleGame_LoadSave::SaveByFilePath(std::string(base), data, meta).empty()) {
    engine::Log::error("LE_FileSelectionHelpers: SaveLevel: the level '" + dataPath + "' was not written");
    return false;
  }
  LevelBlocks::MetaRead read = LevelBlocks::readMeta(meta);
  if (!read.block.icon.empty() && !iconPath.empty()) {
    auto icon = engine::Texture2D::fromImage(read.block.icon, "LevelIcon");
    if (!icon || !SaveToFile(iconPath, DownscaleTexture(*icon, kIconWidth, kIconHeight)->encodeToPNG()))
      engine::Log::error("LE_FileSelectionHelpers: SaveLevel: the level icon '" + iconPath + "' was not written");
  }
  if (!EditSettingsPopup::Instance)
    if (MessagePanel* panel = MessagePanel::Instance.get()) panel->Open(MessagePanel::MessageType::LevelSaved, "continue");
  return true;
}

bool LE_FileSelectionHelpers::SaveToFile(const std::string& path, const engine::Bytes& bytes) {
  return UtilityPlatformIO::SaveToFile(path, bytes);
}

std::shared_ptr<engine::Texture2D> LE_FileSelectionHelpers::DownscaleTexture(const engine::Texture2D& texture, int width,
                                                                           int height) {
  return texture.resized(width, height);
}
