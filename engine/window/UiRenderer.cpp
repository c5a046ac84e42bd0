#include "engine/window/UiRenderer.h"

#include <imgui.h>

#include <algorithm>

#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/window/GpuResources.h"

namespace engine {

namespace {
ImU32 toImColor(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(math::clamp01(c.r), math::clamp01(c.g), math::clamp01(c.b), math::clamp01(c.a)));
}

ImTextureID textureId(GLuint name) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name)); }

// A canvas the hit test asks on its own: a root canvas, or a nested one with a raycaster of its own.
bool answersForItself(const Canvas& c) {
  const Transform* parent = c.transform().parent();
  if (!parent || !parent->gameObject().getComponentInParent<Canvas>()) return true;
  return c.gameObject().getComponent<GraphicRaycaster>() != nullptr;
}

void walk(const Transform& t, std::vector<const Graphic*>& out, bool top) {
  const GameObject& o = t.gameObject();
  if (!o.activeInHierarchy()) return;
  if (!top) {
    if (const Canvas* nested = o.getComponent<Canvas>()) {
      if (!nested->enabled()) return;  // a disabled canvas hides what it holds
      if (o.getComponent<GraphicRaycaster>()) return;  // drawn as a canvas of its own
    }
  }
  for (const Graphic* g : o.getComponents<Graphic>())
    if (g->isActiveAndEnabled()) out.push_back(g);
  for (const Transform* c : t.children()) walk(*c, out, false);
}
}  // namespace

std::vector<Canvas*> UiRenderer::drawingOrder() {
  std::vector<Canvas*> canvases;
  if (RenderWorld* world = RenderWorld::find())
    for (Canvas* c : world->canvases())
      if (c->alive() && c->isActiveAndEnabled() && answersForItself(*c)) canvases.push_back(c);
  // The hit test lists higher sort orders first and, within one, what it reached first on top; drawing
  // goes the other way round.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  std::reverse(canvases.begin(), canvases.end());
  return canvases;
}

void UiRenderer::draw(ImDrawList& list, int screenHeight) {
  std::vector<const Graphic*> graphics;
  for (const Canvas* canvas : drawingOrder()) {
    graphics.clear();
    walk(canvas->transform(), graphics, true);
    const float k = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    for (const Graphic* g : graphics) drawGraphic(list, *g, k, screenHeight);
  }
}

void UiRenderer::drawGraphic(ImDrawList& list, const Graphic& g, float scaleFactor, int screenHeight) {
  const Rect r = ui::screenRect(g.gameObject());
  if (r.width <= 0 || r.height <= 0) return;
  Color color = g.color;
  color.a *= ui::groupAlpha(g);
  if (color.a <= 0) return;
  // UI rects count from the bottom, ImGui's from the top.
  ImVec2 min(r.x, static_cast<float>(screenHeight) - (r.y + r.height));
  ImVec2 max(r.x + r.width, static_cast<float>(screenHeight) - r.y);
  const ImU32 col = toImColor(color);

  if (const auto* text = dynamic_cast<const Text*>(&g)) {
    if (text->text.empty()) return;
    ImFont* font = text->bold ? bold_ : regular_;
    const float px = static_cast<float>(text->fontSize) * scaleFactor;
    list.PushClipRect(min, max, true);
    list.AddText(font, px, min, col, text->text.c_str(), nullptr, r.width);
    list.PopClipRect();
    return;
  }
  if (const auto* raw = dynamic_cast<const RawImage*>(&g)) {
    const Rect uv = raw->uvRect;
    const GLuint tex = gpu_.texture(raw->texture().get());
    list.AddImage(textureId(tex), min, max, ImVec2(uv.x, uv.y + uv.height), ImVec2(uv.x + uv.width, uv.y), col);
    return;
  }
  const auto* image = dynamic_cast<const Image*>(&g);
  if (!image) return;
  const auto& sprite = image->sprite();
  ImVec2 uv0(0, 1), uv1(1, 0);
  if (sprite && sprite->texture()) {
    const float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
    const Rect sr = sprite->rect();
    uv0 = ImVec2(sr.x / tw, (sr.y + sr.height) / th);
    uv1 = ImVec2((sr.x + sr.width) / tw, sr.y / th);
    if (image->preserveAspect && sr.width > 0 && sr.height > 0) {
      // The sprite's shape, as large as fits, centred.
      const float aspect = sr.width / sr.height, w = max.x - min.x, h = max.y - min.y;
      const float fw = std::min(w, h * aspect), fh = fw / aspect;
      const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
      min = ImVec2(c.x - fw * 0.5f, c.y - fh * 0.5f);
      max = ImVec2(c.x + fw * 0.5f, c.y + fh * 0.5f);
    }
  }
  if (image->type == ImageType::Filled) {
    // Filled from the left edge by the fill amount.
    const float f = image->fillAmount();
    if (f <= 0) return;
    max.x = min.x + (max.x - min.x) * f;
    uv1.x = uv0.x + (uv1.x - uv0.x) * f;
  }
  if (sprite && sprite->texture())
    list.AddImage(textureId(gpu_.texture(sprite->texture().get())), min, max, uv0, uv1, col);
  else
    list.AddRectFilled(min, max, col);
}

}  // namespace engine
