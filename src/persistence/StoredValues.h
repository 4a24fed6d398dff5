#pragma once
#include "core/Enums.h"

#include <cstdint>
#include <limits>
#include <string>

namespace rh {

class ItemImprovement;
class Main;

// A save's numbers brought back into their domain before the game sees them: a file written by a
// broken build or by hand may hold a level of -2^31 or a stock of NaN, and the game must not price,
// draw or loop over those. Every value changed is logged with where it was.
namespace StoredValues {

// Stock beyond this many times what an item holds or costs for its next level is no camp's.
inline constexpr float kStockSlack = 10.0f;
// ...and never less than this, so that small items keep what survivors brought in one go.
inline constexpr float kStockFloor = 100.0f;

// `level` within 0..Main::kMaxLevel.
std::int32_t Level(std::int32_t level, const std::string& where);
// `amount` finite and within 0..limit: NaN and infinities become 0, negatives 0, larger ones the limit.
float Amount(float amount, const std::string& where, float limit = std::numeric_limits<float>::infinity());
// The most of `type` the item's stock may hold: kStockSlack times the larger of its storage capacity and
// the price of its next level, at least kStockFloor.
float StockLimit(const Main& main, ItemImprovement& item, ResourceType type);

} // namespace StoredValues

} // namespace rh
