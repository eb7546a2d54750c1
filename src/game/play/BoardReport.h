// Writes the board as text so that a play can be checked from outside the program: the kind and
// power of every cell, the running score, the target and the game state, once when the board is
// first filled and again each time a resolution has settled and the board unlocks.
//
//   board 2 frame=412 time=6.867 score=130 target=1500 state=0
//   6 | 3- 5- 1r 0- 2- 2- 4-
//   ...
//   0 | 1- 1- 4- 5- 8w 3- 0-
//
// Each cell is its kind (0..7, 8 the wild fruit, "." empty) and its power ("-" none, "r" row,
// "c" column, "x" both, "w" wild); row 6 is printed first, as the board is seen.
#pragma once

#include "runtime/Component.h"

#include <cstdio>
#include <string>

class BoardReport : public rt::Component {
public:
    // Where reports go; nothing is written while it is null.
    static inline std::FILE* output = nullptr;

    // The current board in the format above, without the heading line.
    static std::string boardText();

protected:
    void onFrame() override;

private:
    void write();

    int reports_ = 0;
    bool wasLocked_ = false;
};
