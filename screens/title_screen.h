// The screen that opens a run: the title, three notice lines and a spinner
// beside "PRESS SPACE BAR TO BEGIN-" until a key is pressed.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorblix {

constexpr std::string_view TitlePrompt = "PRESS SPACE BAR TO BEGIN-";
constexpr int TitlePromptRow = 6;
constexpr int SpinnerColumn = 26;  // the cell right after the prompt

// The spinner's characters in the order they turn.
constexpr std::string_view SpinnerCharacters = "/\\\xB3\xC4";

// The flags are 0 for off, anything else for on. Returns once a key has
// been pressed (the key is consumed); the screen keeps what it shows.
void ShowTitleScreen(std::int16_t soundFlag, std::int16_t colourFlag, std::string_view titleLine);

}  // namespace quorblix
