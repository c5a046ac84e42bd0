// The nickname a player types, pastes or gets back from the store: whatever bytes reach the field,
// typed or set, the text it keeps after the edit is valid UTF-8 of at most 15 characters, and the
// clean-up alone never gives malformed text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "progression/menu/NickNameInputField.h"

namespace {

// Valid UTF-8: shortest forms, no surrogates, nothing above U+10FFFF; counts the characters.
bool validUtf8(std::string_view s, std::size_t& characters) {
  characters = 0;
  for (std::size_t i = 0; i < s.size(); ++characters) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
    if (n == 4 || i + n >= s.size()) return false;
    char32_t cp = n == 0 ? c : c & (0x3F >> n);
    for (std::size_t k = 1; k <= n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

void check(std::string_view text) {
  std::size_t characters = 0;
  if (!validUtf8(text, characters) || characters > 15) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  static engine::Engine engine;
  static engine::InputField* field = [] {
    auto& go = engine::GameObject::create("NicknameField");
    auto* f = &go.addComponent<engine::InputField>();
    go.addComponent<NickNameInputField>();
    engine.runFrame();  // the filter starts
    return f;
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Typed, then the edit ends.
  field->setText("");
  field->activate();
  field->type(bytes);
  field->deactivate();
  check(field->text());

  // Set as a whole (a stored or pasted name), then edited again.
  field->setText(bytes);
  check(field->text());
  field->activate();
  field->deactivate();
  check(field->text());

  std::size_t characters = 0;
  if (!validUtf8(NickNameInputField::Sanitize(bytes), characters)) std::abort();
  return 0;
}
