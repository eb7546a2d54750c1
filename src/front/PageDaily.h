// The page's side of the day's board: "?today=YYYY-MM-DD" in the address deals that day's board
// (for tests, as the desktop's --today), and the share button copies the share text to the
// clipboard. Call once the engine is made.
#pragma once

void setUpPageDaily();
