/*
 * Rewrites the numbers in the label on the same object from the stored fuel amount. Other
 * characters are copied, and the digits written now are the ones replaced at the next enabling.
 */
#include "progression/fuel/FuelDisplayer.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/fuel/FuelWriter.h"

std::string FuelDisplayer::ReplaceNumbers(const std::string& text, int amount) {
  const std::string number = std::to_string(amount);
  std::string out;
  bool inNumber = false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    // Added at the first digit of a run, so "20" yields one amount and not two.
    if (digit && !inNumber) out += number;
    if (!digit) out += c;
    inNumber = digit;
  }
  return out;
}

void FuelDisplayer::onEnable() {
  engine::Text* label = getComponent<engine::Text>();
  if (!label) {
    engine::Log::error("FuelDisplayer: no text on '" + gameObject().name() + "' to show the fuel on");
    return;
  }
  label->text = ReplaceNumbers(label->text, FuelWriter::StoredAmount());
}
