// Makes the review statistics dialogs reachable from the session window and
// the line graphs, which know them only by the runners they call.
#pragma once

void RegisterReviewStatistics();
