namespace quorblix {

// The two word lists shown over the whole screen: place words (F9) and
// title words (F10), up until Esc, Space or Enter. Both are event handlers.
#pragma once

void ShowPlaceNames();
void ShowTitles();

}  // namespace quorblix
