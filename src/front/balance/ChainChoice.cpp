/*
 * Turns a board and a player's profile into the one chain that a bot draws. Occupied cells are
 * shuffled into a glance order, and a bounded depth-first search gives the best chain from each
 * until enough are found. The profile's pick then settles on one of them, and a plain pair is the
 * fallback when no cell starts a chain. The random source is the only input besides board and
 * profile, so the same three in the same state give the same chain.
 */
#include "balance/ChainChoice.h"

#include "rules/Board.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace balance {

namespace {

constexpr int kMinChain = 3;
// Points per fruit of a chain of n are 10 n - 20; a fired line clears up to a row or column.
constexpr double kLineFireValue = 7 * 30.0;
constexpr double kWildFireValue = 8 * 30.0;
// A low clear moves more fruit, which more often lines up the next chain.
constexpr double kLowClearValue = 2.0;

bool inside(int x, int y) {
    return x >= 0 && y >= 0 && x < BoardView::kSize && y < BoardView::kSize;
}

// Depth-first search for chains from one start, within a node budget.
class ChainSearch {
public:
    // Keeps references, so the board and the profile must outlive the search.
    ChainSearch(const BoardView& board, const BotProfile& profile)
        : board_(board), profile_(profile) {}

    // The best chain from `start` (by `better`), or empty when none of at least three.
    template <typename Better>
    Chain bestFrom(CellAt start, Better better) {
        // Everything is reset here, so one object serves many starts and each gets the full node
        // budget.
        best_.clear();
        path_ = {start};
        used_ = {};
        used_[start.x][start.y] = true;
        nodes_ = 0;
        const int kind = board_.at(start).kind;
        // A kind of -1 means not settled yet: a chain that starts on a wild fruit takes its kind
        // from the first ordinary fruit it reaches.
        walk(kind == BoardView::kWild ? -1 : kind, better);
        return best_;
    }

private:
    template <typename Better>
    void walk(int kind, Better& better) {
        // The path is judged before the limits below, so one of exactly maxLength still counts. A
        // tie keeps the chain found earlier, as both comparisons are strict.
        if (static_cast<int>(path_.size()) >= kMinChain &&
            (best_.empty() || better(path_, best_))) {
            best_ = path_;
        }
        // Once the budget is spent nothing goes deeper, but neighbours still waiting in the
        // callers' loops are each recorded if better.
        if (++nodes_ > profile_.searchNodes ||
            static_cast<int>(path_.size()) >= profile_.maxLength) {
            return;
        }
        // A copy, because push_back below may reallocate path_ and would leave a reference
        // dangling.
        const CellAt last = path_.back();
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const int nx = last.x + dx;
                const int ny = last.y + dy;
                if ((dx == 0 && dy == 0) || !inside(nx, ny) || used_[nx][ny]) {
                    continue;
                }
                const BoardCell& c = board_.cells[nx][ny];
                const bool wild = c.kind == BoardView::kWild;
                if (c.kind < 0 || (!wild && kind >= 0 && c.kind != kind)) {
                    continue;
                }
                used_[nx][ny] = true;
                path_.push_back({nx, ny});
                // The kind travels by value, so backtracking forgets it: from a wild start, trying
                // a 3 fixes kind 3 for that branch only, and the next neighbour may be a 5.
                walk(wild ? kind : c.kind, better);
                path_.pop_back();
                used_[nx][ny] = false;
            }
        }
    }

    const BoardView& board_;
    const BotProfile& profile_;
    Chain path_;
    Chain best_;
    std::array<std::array<bool, BoardView::kSize>, BoardView::kSize> used_{};
    int nodes_ = 0;
};

// The start cells a player glances at: every occupied cell in an order of its own.
std::vector<CellAt> startCells(const BoardView& board, rt::Random& random) {
    std::vector<CellAt> cells;
    for (int x = 0; x < BoardView::kSize; ++x) {
        for (int y = 0; y < BoardView::kSize; ++y) {
            if (board.cells[x][y].kind >= 0) {
                cells.push_back({x, y});
            }
        }
    }
    // Fisher-Yates shuffle; the upper bound of range is exclusive, so i + 1 lets a cell stay where
    // it is.
    for (int i = static_cast<int>(cells.size()) - 1; i > 0; --i) {
        std::swap(cells[i], cells[random.range(0, i + 1)]);
    }
    return cells;
}

// A plain pair (a pair holding a power fruit is not cleared), or empty.
Chain anyPair(const BoardView& board, const std::vector<CellAt>& starts) {
    // Wild fruits are ruled out as the second cell too, since its kind must equal the first one's.
    for (const CellAt a : starts) {
        const BoardCell& ca = board.at(a);
        if (ca.power != 0 || ca.kind == BoardView::kWild) {
            continue;
        }
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const CellAt b{a.x + dx, a.y + dy};
                if ((dx != 0 || dy != 0) && inside(b.x, b.y) && board.at(b).power == 0 &&
                    board.at(b).kind == ca.kind) {
                    return {a, b};
                }
            }
        }
    }
    return {};
}

} // namespace

BoardView BoardView::fromRows(const std::array<std::string, kSize>& rows) {
    BoardView view;
    for (int r = 0; r < kSize; ++r) {
        std::istringstream in(rows[r]);
        std::string cell;
        for (int x = 0; x < kSize && in >> cell; ++x) {
            // Text row 0 is the top, so it lands at y = 6. Cells missing from a short row stay
            // empty.
            BoardCell& c = view.cells[x][kSize - 1 - r];
            c.kind = cell[0] == '.' ? -1 : cell[0] - '0';
            // The letter's index is the power code: "3x" gives kind 3, power 3. An unknown letter
            // counts as plain.
            const auto power = std::string("-rcxw").find(cell.size() > 1 ? cell[1] : '-');
            c.power = power == std::string::npos ? 0 : static_cast<int>(power);
        }
    }
    return view;
}

// Three plain fruits on the bottom row give 3 * (30 - 20) = 30, plus 2 * 6 for each, 66 in all; on
// the top row they give 30.
double chainValue(const BoardView& board, const Chain& chain) {
    const double n = static_cast<double>(chain.size());
    double value = n * (10.0 * n - 20.0);
    int wilds = 0;
    for (const CellAt c : chain) {
        const BoardCell& cell = board.at(c);
        wilds += cell.kind == BoardView::kWild;
        if (cell.power == rules::code(rules::Power::Cross)) {
            value += 2 * kLineFireValue;
        } else if (cell.power == rules::code(rules::Power::Wild)) {
            value += kWildFireValue;
        } else if (cell.power != rules::code(rules::Power::None)) {
            value += kLineFireValue;
        }
        value += kLowClearValue * (BoardView::kSize - 1 - c.y);
    }
    // A second wild fruit in one chain stays on the board: it is wasted here.
    value -= 30.0 * std::max(0, wilds - 1);
    return value;
}

Chain chooseChain(const BoardView& board, const BotProfile& profile, rt::Random& random) {
    const std::vector<CellAt> starts = startCells(board, random);
    ChainSearch search(board, profile);
    const auto longer = [](const Chain& a, const Chain& b) { return a.size() > b.size(); };
    const auto worth = [&board](const Chain& a, const Chain& b) {
        return chainValue(board, a) > chainValue(board, b);
    };
    std::vector<Chain> seen;
    for (const CellAt start : starts) {
        // Only starts that yielded a chain count as looks; barren ones are passed over.
        if (static_cast<int>(seen.size()) >= profile.looks) {
            break;
        }
        // Any also searches by length, so its random choice falls among the longest chains found
        // from different starts.
        Chain chain = profile.pick == ChainPick::Points ? search.bestFrom(start, worth)
                                                        : search.bestFrom(start, longer);
        if (!chain.empty()) {
            seen.push_back(std::move(chain));
        }
    }
    if (seen.empty()) {
        return anyPair(board, starts);
    }
    switch (profile.pick) {
    case ChainPick::Any:
        return seen[random.range(0, static_cast<int>(seen.size()))];
    case ChainPick::Longest:
        // max_element returns the first of equals, so a tie goes to the start glanced at earliest.
        return *std::max_element(seen.begin(), seen.end(), [](const Chain& a, const Chain& b) {
            return a.size() < b.size();
        });
    case ChainPick::Points:
        break;
    }
    return *std::max_element(seen.begin(), seen.end(), [&board](const Chain& a, const Chain& b) {
        return chainValue(board, a) < chainValue(board, b);
    });
}

} // namespace balance
