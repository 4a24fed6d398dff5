#pragma once

#include <memory>

namespace rh {

class CollectResourceTask;
class ItemImprovement;

// craft, tap, open, autoplay, camp and check.
void RegisterEconomyCommands();

// A craft job for the item's next level, made as the craft panel makes it; null without a scheduler.
std::shared_ptr<CollectResourceTask> StartCraftJob(ItemImprovement& item);

} // namespace rh
