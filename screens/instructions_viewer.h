// The instructions viewer: "quorblix.doc" paged 19 lines at a time in a
// window over rows 4 to 24, between a title bar and a status bar.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorblix {

constexpr std::string_view InstructionsFileName = "quorblix.doc";
constexpr int InstructionsTop = 4;
constexpr int InstructionsHeight = 21;
constexpr int InstructionsTextRows = InstructionsHeight - 2;

// Shows the instructions until Esc. prepared is instructionsPrepared: while
// it is not -1 the text colours (instructionsTextForeground and -Background)
// are chosen, a random background on a colour display, and it becomes -1.
void ShowInstructions(std::int16_t& prepared);
// One full row of blocks with the label set into its middle.
void DrawInstructionsBar(int row, std::string_view label);

}  // namespace quorblix
