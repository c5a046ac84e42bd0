/*
 * Fills an entry's widgets where they are set; the click handler keeps its own copy of the title,
 * so later label changes do not alter what it reports.
 */
#include "editor/game/NavigatorItem.h"

void NavigatorItem::SetData(std::shared_ptr<engine::Sprite> image, const std::string& branchName,
                            std::function<void(const std::string&)> b) {
  if (engine::Image* icon = Sprite.get()) icon->setSprite(std::move(image));
  if (engine::Text* title = BranchName.get()) title->text = branchName;
  if (engine::Button* button = Button.get())
    button->onClick().subscribe(*this, [b = std::move(b), branchName] {
      if (b) b(branchName);
    });
}
