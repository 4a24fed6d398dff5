#pragma once
#include <string>

namespace rh {

// The bot's round for what comes from outside the camp: it taps the supply aircraft while it can be
// tapped, uses each bonus as soon as it is offered (the speed bonus only while something is assembled or
// fetched for), and sends an expedition when the fuel allows, keeping one survivor at home. Returns what
// it did, empty when nothing.
std::string AutoplayExpeditionsAndBonuses();

} // namespace rh
