/*
 * Answers whether a board has a move and finds a long chain on it. Both functions use joinKind to
 * carry the kind a chain is bound to from fruit to fruit. hasMove looks no deeper than three
 * fruits, while Search walks depth first from each cell, keeps the best path so far and stops
 * early when its budget is spent or the whole board is in one chain.
 */
#include "rules/MoveSearch.h"

namespace rules {

namespace {

// Enough to search every board a play deals exhaustively; a board of one kind stops here.
constexpr int kStepBudget = 200000;

bool isFruit(const Fruit& c) {
    return c.kind != kEmpty;
}

// The kind a chain is bound to once `c` joins a chain bound to `bound` (kEmpty while only wild
// fruits joined), or -2 when `c` cannot join.
std::int32_t joinKind(std::int32_t bound, const Fruit& c) {
    if (!isFruit(c)) {
        return -2;
    }
    if (c.kind == kWild) {
        return bound;
    }
    return bound == kEmpty || bound == c.kind ? c.kind : -2;
}

bool plainPair(const Fruit& a, const Fruit& b) {
    // Only the first fruit is tested for being wild, since the second must be of the same kind.
    return isFruit(a) && a.kind != kWild && a.kind == b.kind && a.power == 0 && b.power == 0;
}

constexpr int kSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// Good for one run: the step count and the best path are not reset. It keeps a reference to the
// board, which must outlive it.
class Search {
public:
    explicit Search(const Board& board) : board_(board) {}

    Move run() {
        for (int x = 0; x < kSize && !exhausted(); ++x) {
            for (int y = 0; y < kSize && !exhausted(); ++y) {
                const std::int32_t bound = joinKind(kEmpty, board_[x][y]);
                if (bound == -2) {
                    continue;
                }
                push(x, y);
                extend(bound);
                pop(x, y);
            }
        }
        // The search also records paths of one or two fruits, among them pairs with a wild or a
        // power fruit that a release would let go. Such a result is replaced by a plain pair, or
        // by an empty move when there is none.
        if (best_.length < 3) {
            best_ = bestPair();
        }
        return best_;
    }

private:
    // The steps are counted over all starting cells together, so when they run out the answer is
    // the best chain found so far, not necessarily the longest.
    bool exhausted() const { return steps_ >= kStepBudget || best_.length == kCells; }

    void push(int x, int y) {
        used_[x][y] = true;
        path_.cells[path_.length++] = {static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
        if (board_[x][y].power != 0) {
            ++powers_;
        }
    }

    void pop(int x, int y) {
        used_[x][y] = false;
        --path_.length;
        if (board_[x][y].power != 0) {
            --powers_;
        }
    }

    void consider() {
        const bool power = powers_ > 0;
        // A longer path wins. At equal length a path with a power fruit replaces one without, and
        // otherwise the first one found stays.
        if (path_.length > best_.length ||
            (path_.length == best_.length && power && !best_.reachesPower)) {
            best_ = path_;
            // The flag is set after the copy because path_ does not keep it up to date.
            best_.reachesPower = power;
        }
    }

    void extend(std::int32_t bound) {
        ++steps_;
        consider();
        if (exhausted()) {
            return;
        }
        const Cell end = path_.cells[path_.length - 1];
        for (const auto& step : kSteps) {
            const int nx = end.x + step[0];
            const int ny = end.y + step[1];
            if (!onBoard(nx, ny) || used_[nx][ny]) {
                continue;
            }
            // The new kind is handed down by value, so backing out of a branch needs no repair of
            // the kind.
            const std::int32_t next = joinKind(bound, board_[nx][ny]);
            if (next == -2) {
                continue;
            }
            push(nx, ny);
            extend(next);
            // Comes before the budget check, so that each push is undone even when the search
            // stops early.
            pop(nx, ny);
            if (exhausted()) {
                return;
            }
        }
    }

    // Under three, only a pair of plain fruits is cleared.
    Move bestPair() const {
        Move pair;
        for (int x = 0; x < kSize; ++x) {
            for (int y = 0; y < kSize; ++y) {
                for (const auto& step : kSteps) {
                    const int nx = x + step[0];
                    const int ny = y + step[1];
                    if (onBoard(nx, ny) && plainPair(board_[x][y], board_[nx][ny])) {
                        pair.cells[0] = {static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
                        pair.cells[1] = {static_cast<std::int8_t>(nx),
                                         static_cast<std::int8_t>(ny)};
                        pair.length = 2;
                        return pair;
                    }
                }
            }
        }
        return pair;
    }

    const Board& board_;
    std::array<std::array<bool, kSize>, kSize> used_{};
    Move path_{};
    Move best_{};
    int powers_ = 0;
    int steps_ = 0;
};

} // namespace

// Three fruits are enough to look at, since any longer chain begins with three that can be joined.
// Every cell is tried as the first.
bool hasMove(const Board& board) {
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const std::int32_t first = joinKind(kEmpty, board[x][y]);
            if (first == -2) {
                continue;
            }
            for (const auto& a : kSteps) {
                const int bx = x + a[0];
                const int by = y + a[1];
                if (!onBoard(bx, by)) {
                    continue;
                }
                if (plainPair(board[x][y], board[bx][by])) {
                    return true;
                }
                // Carries the binding on: after a wild fruit and then one of kind 3, the third
                // must be of kind 3 or wild.
                const std::int32_t second = joinKind(first, board[bx][by]);
                if (second == -2) {
                    continue;
                }
                for (const auto& b : kSteps) {
                    const int cx = bx + b[0];
                    const int cy = by + b[1];
                    // The third fruit may touch the first but must not be the first cell again.
                    if (onBoard(cx, cy) && !(cx == x && cy == y) &&
                        joinKind(second, board[cx][cy]) != -2) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

Move bestChain(const Board& board) {
    return Search(board).run();
}

} // namespace rules
