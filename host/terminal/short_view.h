// The 24-row view of the 25-row screen, for a terminal that stays at 24 rows.
#pragma once

#include "platform/host.h"

namespace quorblix {

// The edge row (1 or 25) that the view leaves out: the one holding fewer
// letters and digits, the bottom one on a tie. A border row has none; the
// word lists, the instructions and the title and closing screens keep what
// they say.
int RowLeftOut(ScreenView cells);

}  // namespace quorblix
