/*
 * Clamps numbers read from a save and logs a warning when a value had to change; StockLimit works
 * out a ceiling that can serve as the limit given to Amount.
 */
#include "persistence/StoredValues.h"

#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/io/Log.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>

namespace rh::StoredValues {

std::int32_t Level(std::int32_t level, const std::string& where) {
    const std::int32_t kept = std::clamp(level, 0, Main::kMaxLevel);
    if (kept != level)
        Log::Warning("SavingManager: " + where + " has level " + std::to_string(level) + ", outside 0.." +
                     std::to_string(Main::kMaxLevel) + "; it is read as " + std::to_string(kept));
    return kept;
}

float Amount(float amount, const std::string& where, float limit) {
    float kept = amount;
    // The finite check comes first, so +infinity becomes 0 and not the limit. With a limit of 50,
    // 70 becomes 50 and -3 becomes 0.
    if (!std::isfinite(amount) || amount < 0)
        kept = 0;
    else if (amount > limit)
        kept = limit;
    if (kept != amount || std::isnan(amount))
        Log::Warning("SavingManager: " + where + " holds " + FormatGeneral(amount) + ", outside 0.." +
                     FormatGeneral(limit) + "; it is read as " + FormatGeneral(kept));
    return kept;
}

float StockLimit(const Main& main, ItemImprovement& item, ResourceType type) {
    float bound = 0;
    if (IScriptableObjectData* so = item.GetSOData())
        bound = main.GetCraftPrice(type, so, item.level, &item);
    if (auto* storage = dynamic_cast<AbstractStorage*>(&item))
        bound = std::max(bound, storage->GetStorageCapacity());
    // A bound of 40 gives 400, while a bound of 5 gives only 50 and is lifted to 100. An item with
    // neither price data nor storage also ends at the floor.
    return std::max(kStockSlack * bound, kStockFloor);
}

} // namespace rh::StoredValues
