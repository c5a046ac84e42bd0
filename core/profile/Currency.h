#pragma once
// The three currencies of the wallet, as stored and sent.

enum class Currency { Gold = 0, Bucks = 1, Nuts = 2 };
