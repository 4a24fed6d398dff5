#pragma once
// What the autoplay policies ask of the camp: the same questions the panels answer for a player.
#include "core/Enums.h"

#include <map>
#include <string>

namespace rh {

class ItemImprovement;
class Main;

namespace bot {

// Amounts by resource.
using Amounts = std::map<ResourceType, float>;

// Some craft item is being built, fetched for or assembled.
bool AnyCraftRunning(const Main& m);
// The level-complete panel shows: the level is won (its button may be pressed later).
bool LevelCompleteShown();
// The item's craft type, none without an asset.
ResourceType CraftTypeOf(const ItemImprovement& item);
// Its next level exists (the level count, or the "Level N" models, allow it).
bool HasNextLevel(const ItemImprovement& item);
// The first item this one's next level waits on (a craft item below its needed level), or null.
ItemImprovement* UnmetPrerequisite(const Main& m, const ItemImprovement& item);
// A train car's filling item and the resource that fills it.
struct Filling {
    ResourceType car, fill, resource;
};
inline constexpr Filling kFillings[] = {
    {ResourceType::trainTrailerFuel, ResourceType::trainFillFuel, ResourceType::fuel},
    {ResourceType::trainTrailerHouse, ResourceType::trainFillFood, ResourceType::food},
};
inline constexpr ResourceType kTrainCars[] = {ResourceType::trainHeadTruck, ResourceType::trainTrailerFuel,
                                              ResourceType::trainTrailerHouse};
// What the filling still lacks (its asset's first line less what it holds); 0 when full or unknown.
float FillingLacks(ItemImprovement& fill, ResourceType resource);
// What the level's goal still needs: the prices of the train's cars not yet built, what their fillings
// lack, and the requirements of the path blocks not yet opened. The camp's growth leaves it alone.
Amounts GoalNeeds(const Main& m);
// What the camp can still lay hands on of `type`: what its storages hold and what the sources that give
// it now still have. Sources not yet opened (or behind a closed path block) do not count.
float Available(ResourceType type);
// The price of the item's next level, line by line (the lines its level has reached).
Amounts NextLevelPrice(const Main& m, ItemImprovement& item);
// The whole next-level price is available beyond `reserve`: a job for it can be paid in full, so it
// never waits for ever holding its survivors (which would also keep them from filling the storages).
bool Affordable(const Main& m, ItemImprovement& item, const Amounts& reserve = {});
// Its next level can be started now: a next level exists, prerequisites are met, it is affordable
// beyond `reserve`.
bool CanStartNextLevel(const Main& m, ItemImprovement& item, const Amounts& reserve = {});
// Starts the next level as the craft panel's button does; the log line of the move.
std::string StartCraft(ItemImprovement& item);
// Kinds a policy of its own looks after, which the camp's growth leaves alone: the train's cars and
// fillings, the survivor-upgrade building's skills.
bool IsTrainPiece(ResourceType type);

} // namespace bot
} // namespace rh
