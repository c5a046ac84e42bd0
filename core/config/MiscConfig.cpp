#include "core/config/MiscConfig.h"

#include "engine/base/Error.h"

std::string SocialNetsContainer::GetSocialNetLink(SocialNet socialNet) const {
  for (const auto& net : SocialNets)
    if (net.SocialNet == socialNet) return net.Link;
  return {};
}

const PerLayerCullingSettings* GraphicsSettingsContainer::GetPLCSettings(int index) const {
  return engine::checkedAt(_perLayerCullingSettings, index);
}
