// Every persistent key of the player profile, one table for every layer: the framework and the
// game read and write the store under these names only.
#pragma once

#include <cstdint>

namespace miasto {

namespace ProfileKeys {
// Fixed keys.
inline constexpr const char* LicznikKasy = "LicznikKasy";        // money
inline constexpr const char* Crystals = "Crystals";              // the second currency
inline constexpr const char* SocialLevel = "SocialLevel";        // social points
inline constexpr const char* PlayerHealth = "PlayerHealth";      // health upgrade, +6 per upgrade
inline constexpr const char* DroneTime = "DroneTime";            // gadget time upgrade, +3 s per upgrade
inline constexpr const char* NumerAuta = "NumerAuta";            // selected car
inline constexpr const char* NumerPostaci = "NumerPostaci";      // selected character: 0 male, 1 female
inline constexpr const char* NumerDrona = "NumerDrona";          // selected drone, 0..3
inline constexpr const char* NumerShielda = "NumerShielda";      // selected shield, shop index 4 and up
inline constexpr const char* PierwszyDron = "PierwszyDron";      // 1 once a drone was bought
inline constexpr const char* PierwszyShield = "PierwszyShield";  // 1 once a shield was bought
inline constexpr const char* rodzajsklepu = "rodzajsklepu";      // shop request: 1 guns, 2 cars, 55 consumed
inline constexpr const char* NumerDomu = "NumerDomu";            // house door entered last; 0 default spawn
inline constexpr const char* NumerGry = "NumerGry";              // 1 once the first mission's exit was taken
inline constexpr const char* RecordTime = "RecordTime";          // last winning race time, whole seconds
inline constexpr const char* numerdrona = "numerdrona";          // start index of the shop's drones view
inline constexpr const char* numerbroni = "numerbroni";          // start index of the guns view
inline constexpr const char* numermebli = "numermebli";          // start index of the furniture view
inline constexpr const char* ItemPrice = "ItemPrice";            // last price the inventory screen drew

// Indexed keys: prefix + decimal index.
inline constexpr const char* cenyaut = "cenyaut";
inline constexpr const char* cenypostaci = "cenypostaci";
inline constexpr const char* cenydronow = "cenydronow";
inline constexpr const char* cenymebli = "cenymebli";
inline constexpr const char* mebelaktywny = "mebelaktywny";
inline constexpr const char* kupiony = "kupiony";

inline constexpr int32_t kResetSocialLevel = 35;  // exactly the level that opens the city gate
inline constexpr int32_t kResetMoney = 200000;
}  // namespace ProfileKeys

}  // namespace miasto
