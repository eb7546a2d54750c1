/*
 * Turns the board into text and writes it out when the lock on the board is released. Each frame
 * compares the lock with its value on the frame before, so a resolution gives one report however
 * many frames it lasts.
 */
#include "play/BoardReport.h"

#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "chain/ChainController.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"
#include "session/Context.h"

namespace {

// The power is the index into the letters, so their order must follow the power numbers; one
// outside 0 to 4 prints "?".
char powerLetter(int power) {
    constexpr char letters[] = {'-', 'r', 'c', 'x', 'w'};
    return power >= 0 && power <= 4 ? letters[power] : '?';
}

} // namespace

std::string BoardReport::boardText() {
    std::string text;
    const FruitSpawner* spawner = game::context().parts.board;
    if (spawner == nullptr) {
        return text;
    }
    // Rows run from the highest y down because y grows upwards on the board.
    for (int y = FruitSpawner::SIZE - 1; y >= 0; --y) {
        text += static_cast<char>('0' + y);
        text += " |";
        for (int x = 0; x < FruitSpawner::SIZE; ++x) {
            // The column comes first in the cell array, although the text is written row by row.
            const rt::SceneObject* cell = spawner->cells[x][y];
            const Fruit* fruit = cell != nullptr ? cell->get<Fruit>() : nullptr;
            text += ' ';
            if (fruit == nullptr) {
                text += "..";
            } else {
                // One character holds the kind, so this works only for kinds 0 to 9.
                text += static_cast<char>('0' + fruit->kind);
                text += powerLetter(fruit->power);
            }
        }
        text += '\n';
    }
    return text;
}

void BoardReport::onFrame() {
    const ChainController* controller = game::context().parts.chain;
    if (output == nullptr || controller == nullptr || game::context().parts.board == nullptr) {
        return;
    }
    // The first report comes once the board is filled; later ones when a resolution unlocks.
    if (reports_ == 0 || (wasLocked_ && !game::play().boardLocked())) {
        write();
    }
    // Stored after the test above, which needs the previous frame's value.
    wasLocked_ = game::play().boardLocked();
}

void BoardReport::write() {
    const rt::Time& time = rt::services::time();
    std::fprintf(output, "board %d frame=%llu time=%.3f score=%d target=%d state=%d\n%s", reports_,
                 static_cast<unsigned long long>(time.frameCount()), time.time(),
                 game::play().score(), game::play().target(), game::play().state(),
                 boardText().c_str());
    // Flushed at once, so that a reader outside the program sees each report while the game still
    // runs.
    std::fflush(output);
    ++reports_;
}
