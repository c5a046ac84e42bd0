#pragma once
// Enumerations of the designer data, with the values they are stored as. The run record, the garage
// and the menus use these same types.
#include <optional>
#include <string_view>

enum class CarRatingLetter { C = 0, B = 1, A = 2, S = 3, X = 4, ALL = 5 };
enum class CarClass { ALL = 0, Civilian = 1, Supercar = 2, Hypercar = 3, Tuning = 4, Retro = 5, Muscle = 6, Special = 7, Rally = 8 };
enum class ObjectRarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4, Exotic = 5, Secret = 6 };
enum class CarSpecial { None = 0, Police = 1 };
enum class CarType { Race = 0, Drift = 1 };
enum class PaintMoverType { Galaxy = 0, Dots = 1 };
enum class EffectType { Road = 0, Dirt = 1, None = 2 };

enum class TrackType { Race = 0, Drift = 1, All = 2 };
enum class BiomeType { Night = 0, Day = 1 };
enum class RecordMedal { NoMedal = -1, Bronze = 0, Silver = 1, Gold = 2 };
enum class RewardType { Bucks = 0, Gold = 1, Car = 2, Wheels = 3, Sign = 4, Paint = 5, Nuts = 6, Nitro = 7, Rewind = 8 };
enum class CarrierBlockType { Beginning = 0 };
enum class SocialNet { YouTube = 0, WK = 1, TikTok = 2, Telegram = 3, Discord = 4, Instagram = 5 };

// The three upgradable stats (and none).
enum class ImproveType { None = 0, Speed = 1, Control = 2, Acceleration = 3 };
// The player actions the daily quests count (stored counters "Q_" + the name).
enum class QuestAction { None = 0, use_nitro = 1, use_rewind = 2, race_tracks = 3, upgrade_car = 4, watch_ads = 5,
                         enter_game = 6 };
// The parts a bot's random look draws by rarity.
enum class CommonCustomizationType { Decal = 0, Wheels = 1, Sign = 2 };

// Enum names as the designer data and the interface write them.
const char* ToString(CarRatingLetter v);
const char* ToString(CarClass v);
const char* ToString(ObjectRarity v);
const char* ToString(TrackType v);
const char* ToString(BiomeType v);

// A letter's name, case-sensitive ("S"), or a decimal number taken as the value (any integer, as an
// enum parse allows); nothing for any other text.
std::optional<CarRatingLetter> ParseCarRatingLetter(std::string_view text);
