#pragma once
// The server's reset of the rewarded-ad icons' uses (request 705), asked once per menu start. The uses
// of the three icons travel packed in one integer: byte 0 icon 0, byte 1 icon 1, byte 2 icon 2.
#include <cstdint>
#include <string>

class RewardedIconsResetter {
 public:
  static constexpr int kRequestReset = 705;
  static constexpr int DEF_USESCOMB = 131586;  // bytes 2, 2, 2: two uses each

  static inline int UsesComb = 0;
  static inline bool Initialized = false;  // a reset reply has been read

  void CheckReset();
  static void OnReply(const std::string& reply);

  // The uses of one icon (0, 1 or 2) in a packed value, and the value with them replaced (byte 3
  // cleared); another icon id reads 0 and leaves the value as it is.
  static int UsesOf(int comb, int iconID);
  static int WithUses(int comb, int iconID, std::uint8_t uses);

  static void ResetForTests() {
    UsesComb = 0;
    Initialized = false;
  }
};
