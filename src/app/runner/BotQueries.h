#pragma once
// What the autoplay policies ask of the camp: the same questions the panels answer for a player.
#include "core/Enums.h"

#include <string>

namespace rh {

class ItemImprovement;
class Main;

namespace bot {

// Some craft item is being built, fetched for or assembled.
bool AnyCraftRunning(const Main& m);
// The item's craft type, none without an asset.
ResourceType CraftTypeOf(const ItemImprovement& item);
// Its next level exists (the level count, or the "Level N" models, allow it).
bool HasNextLevel(const ItemImprovement& item);
// The first item this one's next level waits on (a craft item below its needed level), or null.
ItemImprovement* UnmetPrerequisite(const Main& m, const ItemImprovement& item);
// Some storage holds some of `type`, or some source the camp can reach gives it now.
bool Obtainable(ResourceType type);
// Every price line of the next level is obtainable: a job for it would not wait for ever.
bool PricesObtainable(const Main& m, const ItemImprovement& item);
// Its next level can be started now: a next level exists, prerequisites are met, prices obtainable.
bool CanStartNextLevel(const Main& m, const ItemImprovement& item);
// Starts the next level as the craft panel's button does; the log line of the move.
std::string StartCraft(ItemImprovement& item);
// Kinds a policy of its own looks after, which the camp's growth leaves alone: the train's cars and
// fillings, the survivor-upgrade building's skills.
bool IsTrainPiece(ResourceType type);

} // namespace bot
} // namespace rh
