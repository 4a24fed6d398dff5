#pragma once

#include <string>

namespace rh {

class Engine;

// click, tap-screen, drag, zoom, dump ui and language: the player's pointer and the screen, headless.
void RegisterUiCommands();

// Every visible panel of every screen canvas, indented by depth: texts, images, buttons and sliders,
// with whether each control is interactable.
std::string DescribeUi(Engine& engine);

} // namespace rh
