#pragma once
// The five totals a server grant answers with (quest claims, season-pass cells). They are absolute:
// each one that is above 0 replaces the local balance or booster amount, without a further request; a
// total of 0 never lowers anything.
#include "engine/codecs/Json.h"

struct ResponseCurrencies {
  int Nitro = 0;
  int Rewind = 0;
  int Gold = 0;
  int Bucks = 0;
  int Nuts = 0;

  // The reply's integers "bucks", "gold", "nuts", "nitro" and "rewind"; engine::GameError naming the
  // first that is missing or no whole number in the int range.
  static ResponseCurrencies Read(const engine::Json& reply);
  bool AllZero() const { return Nitro == 0 && Rewind == 0 && Gold == 0 && Bucks == 0 && Nuts == 0; }
  // In this order, each only when above 0: the rewind boosters, the nitro boosters, Bucks, Gold, Nuts.
  void Apply() const;
};
