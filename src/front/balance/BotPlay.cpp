/*
 * Plays one level in a headless engine of its own, with Finger standing in for the player.
 * playLevel opens the level-start scene, steps until the timer runs, then lets Finger shape the
 * input before each step until the game decides or time runs out. Finger goes round from waiting
 * to thinking to drawing, reading the board through game::context(). The result is read from
 * game::play() before the engine quits.
 */
#include "balance/BotPlay.h"

#include "balance/ChainChoice.h"
#include "board/BoardState.h"
#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "chain/ChainController.h"
#include "headless/HeadlessRunner.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/ReplayRecorder.h"
#include "scenes/PlayScene.h"
#include "session/Context.h"

#include <cmath>
#include <optional>

namespace balance {

namespace {

// Past the countdown, a play that has not ended is stuck.
constexpr double kGraceSeconds = 30.0;

// A missing board counts as not at rest, so Finger keeps waiting instead of reading through a null
// pointer.
bool boardAtRest() {
    const FruitSpawner* spawner = game::context().parts.board;
    return spawner != nullptr && board_state::atRest(*spawner);
}

// Call only after boardAtRest() has said yes, since the board pointer is not checked here. Cells
// without an object keep the view's default, and each object found must carry a Fruit.
BoardView boardView() {
    BoardView view;
    for (int x = 0; x < BoardView::kSize; ++x) {
        for (int y = 0; y < BoardView::kSize; ++y) {
            if (const rt::SceneObject* o = game::context().parts.board->cells[x][y]) {
                const Fruit& f = *o->get<Fruit>();
                view.cells[x][y] = {.kind = f.kind, .power = f.power};
            }
        }
    }
    return view;
}

// Drives the pointer, one frame at a time.
class Finger {
public:
    // The run and the profile are kept by reference and must outlive the finger. The random
    // generator is its own, so equal seeds and boards lead to equal choices.
    Finger(rt::HeadlessRunner& run, const BotProfile& profile, std::uint64_t seed)
        : run_(run), profile_(profile), random_(seed) {}

    int chains = 0;
    int slips = 0;

    // Shapes the input of the next frame.
    void beforeFrame() {
        switch (phase_) {
        case Phase::Waiting:
            if (boardAtRest()) {
                // The pause is the profile's time plus or minus its spread: 1.5 and 0.5 give 1.0
                // to 2.0 seconds. With no spread, no random number is drawn here.
                const double spread = profile_.thinkSpread;
                thinkLeft_ = profile_.thinkSeconds +
                             (spread > 0.0 ? random_.range(float(-spread), float(spread)) : 0.0);
                phase_ = Phase::Thinking;
            }
            break;
        case Phase::Thinking:
            // Thinking is counted in simulated time, so the machine's speed does not affect the
            // play.
            thinkLeft_ -= run_.stepSeconds();
            if (thinkLeft_ <= 0.0) {
                startChain();
            }
            break;
        case Phase::Drawing:
            draw();
            break;
        }
    }

private:
    enum class Phase { Waiting, Thinking, Drawing };

    // The cell must hold an object; startChain asks only for cells of a chain just chosen from the
    // same resting board.
    rt::Vec2 screenOf(CellAt c) {
        const rt::Vec3 p = game::context().parts.board->cells[c.x][c.y]->transform().position();
        return run_.toScreen({p.x, p.y});
    }

    void startChain() {
        // The board was at rest when thinking began but may have moved since, and a chain chosen
        // from moving fruit would miss.
        if (!boardAtRest()) {
            phase_ = Phase::Waiting;
            return;
        }
        chain_ = chooseChain(boardView(), profile_, random_);
        // Finding no chain sends the finger back to waiting, so it pauses again before the next
        // look.
        if (chain_.empty()) {
            phase_ = Phase::Waiting;
            return;
        }
        points_.clear();
        for (const CellAt c : chain_) {
            // The screen points are fixed here, before the press, and draw() follows them without
            // looking at the board again.
            points_.push_back(screenOf(c));
        }
        run_.press(points_.front());
        travelled_ = 0.0;
        phase_ = Phase::Drawing;
    }

    // The finger's place along the chain, `travelled_` cells from its start.
    void draw() {
        travelled_ += profile_.cellsPerSecond * run_.stepSeconds();
        // The chain is not empty, so this cannot wrap below zero. A chain of one cell gives 0 and
        // goes straight to the end.
        const double last = static_cast<double>(points_.size() - 1);
        if (travelled_ < last) {
            // The whole part picks the segment and the rest the place within it: 1.25 lies a
            // quarter of the way from the second point to the third.
            const auto i = static_cast<std::size_t>(travelled_);
            const float t = static_cast<float>(travelled_ - static_cast<double>(i));
            const rt::Vec2 a = points_[i];
            const rt::Vec2 b = points_[i + 1];
            run_.move({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            return;
        }
        // The last cell reached: check what the game holds, then let go.
        run_.move(points_.back());
        // The first arrival only moves the pointer and returns, which gives the game a frame to
        // take in the last cell. The check and the release come on the following frame.
        if (!reachedEnd_) {
            reachedEnd_ = true;
            return;
        }
        const ChainController* controller = game::context().parts.chain;
        // Compared before the release, while the chain is still held. Only the lengths are
        // compared, and a missing controller also counts as a slip.
        if (controller == nullptr || controller->chainFruits.size() != chain_.size()) {
            ++slips;
        }
        run_.release();
        ++chains;
        reachedEnd_ = false;
        phase_ = Phase::Waiting;
    }

    rt::HeadlessRunner& run_;
    const BotProfile& profile_;
    rt::Random random_;
    Phase phase_ = Phase::Waiting;
    double thinkLeft_ = 0.0;
    Chain chain_;
    std::vector<rt::Vec2> points_;
    double travelled_ = 0.0;
    bool reachedEnd_ = false;
};

} // namespace

PlayResult playLevel(const PlayRequest& request) {
    PlayResult result;
    std::error_code ignored;
    std::filesystem::create_directories(request.scratch, ignored);
    {
        // A bot reads the board and the clock, never the picture: no draw list to build.
        rt::HeadlessRunner run(
            {.engine = {.prefsFile = request.scratch / "prefs.json", .seed = request.dealSeed},
             .stepSeconds = request.stepSeconds,
             .buildsDrawList = false});
        // Stored before any scene is opened. The replay header carries the same value, so the two
        // must change together.
        run.engine().prefs().setInt(Timer::FT, 1);
        std::optional<rt::ReplayRecorder> recorder;
        if (!request.replayFile.empty()) {
            recorder.emplace(request.replayFile,
                             rt::ReplayHeader{.seed = request.dealSeed,
                                              .level = request.level,
                                              .firstTimeFlag = 1,
                                              .screenWidth = run.engine().screen().width(),
                                              .screenHeight = run.engine().screen().height()});
            // Recording starts before the first scene opens, so the frames leading up to the play
            // are in the replay too.
            run.record(&*recorder);
        }
        scenes::registerPlayScene(run.world());
        scenes::registerLevelStartScene(run.world(), request.level);
        run.open(scenes::kLevelStartScene);

        // Until this play's timer runs; a previous play's result may still be in its statics.
        const auto playing = [&run] {
            return run.world().sceneName() == scenes::kPlayScene &&
                   game::context().parts.timer != nullptr && game::play().ticking() &&
                   game::play().state() == PlaySession::kPlaying;
        };
        // Gives up after 600 steps, which is 10 simulated seconds at 1/60. If the play has not
        // begun by then, the loop below does not run either.
        for (int frames = 0; !playing() && frames < 600; ++frames) {
            run.step();
        }
        result.seconds = game::play().secondsLeft();
        result.target = game::play().target();

        Finger finger(run, request.profile, request.botSeed);
        // A limit in simulated time: a 60-second level is stopped 90 seconds after it began, even
        // if the game never reaches a result.
        const double end = run.engine().time().time() + result.seconds + kGraceSeconds;
        while (playing() && run.engine().time().time() < end) {
            finger.beforeFrame();
            run.step();
        }
        result.finished =
            game::play().state() == PlaySession::kWon || game::play().state() == PlaySession::kLost;
        result.won = game::play().state() == PlaySession::kWon;
        result.score = game::play().score();
        // A lost play gets 0 stars whatever its score.
        result.stars = result.won ? Timer::getStar(result.score) : 0;
        result.chains = finger.chains;
        result.slips = finger.slips;
        if (recorder) {
            // The recorder is destroyed before the run, as it was declared later, so the run must
            // let go of it first.
            run.record(nullptr);
            recorder->finish();
        }
        // The block ends here so that the run is destroyed before the folder with its preference
        // file is removed.
        run.engine().quit();
    }
    // Each play starts from a fresh store, as a new player's would.
    std::filesystem::remove_all(request.scratch, ignored);
    return result;
}

} // namespace balance
