#pragma once
// The map picture of a built-in track, as the start screen and the career tiles show it: the file
// "<read-only data folder>/<track name>.<format>", and the widening of its rect for a wide picture.
#include <memory>
#include <string>

namespace engine {
class RectTransform;
class Texture;
class Texture2D;
}  // namespace engine

namespace TrackPicture {

// The decoded picture; nothing when there is no such file, or (with a warning) when it does not decode
// or the name cannot be a file name.
std::shared_ptr<engine::Texture2D> Read(const std::string& trackName, const std::string& format);

// A picture wider than high: the rect's pivot x becomes 0 with its left edge kept in place, and its width
// grows to the picture's width ÷ height times the rect's width. A square or portrait one changes nothing.
void FitWide(engine::RectTransform& rect, const engine::Texture& texture);

}  // namespace TrackPicture
