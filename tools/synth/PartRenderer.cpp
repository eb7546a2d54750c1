/*
 * Turns a part's notes into frame positions, then runs sample by sample, starting notes on a fixed
 * set of voices and summing their output. schedule() repeats and sorts the notes, run() walks that
 * list once, and pick() decides which voice a new note takes. states_ runs parallel to voices_ and
 * points into the schedule, which points into the part, so both must stay put while run() works.
 */
#include "PartRenderer.h"

#include "Pitch.h"
#include "Render.h"
#include "Voices.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace synth {

namespace {

constexpr int kBendStep = 16; // samples between pitch-bend updates
// A released instance this quiet (-120 dB) for this long has finished and stops being ticked.
constexpr double kQuiet = 1e-6;
constexpr long kQuietFrames = 4410;

// Positions are in samples from the start of the buffer; note is borrowed from the part.
struct Scheduled {
    long on;
    long off;
    const Note* note;
};

std::vector<Scheduled> schedule(const Part& part, long loopFrames, int passes, long frames) {
    std::vector<Scheduled> out;
    for (int pass = 0; pass < passes; ++pass) {
        for (const Note& n : part.notes) {
            long on = toFrames(n.start) + pass * loopFrames;
            if (on < frames) {
                // off is at least one sample after on, so that a note whose duration comes out as
                // 0 frames still starts before it ends.
                out.push_back({on, std::max(on + 1, on + toFrames(n.duration)), &n});
            }
        }
    }
    // run() needs ascending starts; the stable sort also keeps notes that start together in list
    // order, so they are given voices in the same order each time.
    std::stable_sort(out.begin(), out.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.on < b.on; });
    return out;
}

class PartRenderer {
public:
    PartRenderer(const Part& part, unsigned seed) {
        for (int i = 0; i < part.polyphony; ++i) {
            voices_.push_back(makeVoice(part, seed + static_cast<unsigned>(i)));
        }
        states_.resize(voices_.size());
        // After the voices exist: STK's noise generators seed rand() from the clock when made.
        std::srand(seed);
    }

    std::vector<double> run(const std::vector<Scheduled>& notes, long frames) {
        std::vector<double> out(frames, 0.0);
        size_t next = 0;
        for (long s = 0; s < frames; ++s) {
            while (next < notes.size() && notes[next].on <= s) {
                start(notes[next++], s);
            }
            double sum = 0.0;
            for (size_t i = 0; i < voices_.size(); ++i) {
                State& st = states_[i];
                // Covers a voice that has had no note yet and one that has rung out.
                if (!st.note || st.quiet > kQuietFrames) {
                    continue;
                }
                if (s == st.note->off) {
                    voices_[i]->noteOff();
                }
                if (st.note->note->bend != 0.0 && (s - st.note->on) % kBendStep == 0) {
                    voices_[i]->setFrequency(bentHz(*st.note, s));
                }
                double y = voices_[i]->tick();
                // One louder sample resets the count, so a tail that merely crosses zero isn't
                // taken for silence.
                st.quiet = s > st.note->off && std::abs(y) < kQuiet ? st.quiet + 1 : 0;
                sum += y;
            }
            out[s] = sum;
        }
        return out;
    }

private:
    struct State {
        const Scheduled* note = nullptr;
        long quiet = 0; // samples in a row under kQuiet since the note ended
    };

    // The instance released longest ago, else the one started longest ago.
    size_t pick(long now) const {
        size_t best = voices_.size();
        long bestOff = LONG_MAX;
        for (size_t i = 0; i < states_.size(); ++i) {
            const Scheduled* n = states_[i].note;
            // A voice never used ranks as released before all others, so it is taken first.
            long off = n ? n->off : LONG_MIN;
            if (off <= now && off < bestOff) {
                best = i;
                bestOff = off;
            }
        }
        if (best < voices_.size()) {
            return best;
        }
        // No voice is free here, so each one has a note and the pointers below are valid. start()
        // then replaces the state of the voice chosen, and its old note gets no noteOff().
        best = 0;
        for (size_t i = 1; i < states_.size(); ++i) {
            if (states_[i].note->on < states_[best].note->on) {
                best = i;
            }
        }
        return best;
    }

    void start(const Scheduled& n, long now) {
        size_t i = pick(now);
        states_[i] = {&n, 0};
        voices_[i]->noteOn(midiToHz(n.note->pitch), n.note->velocity, n.note->duration);
    }

    static double bentHz(const Scheduled& n, long now) {
        const Note& note = *n.note;
        double span = note.bendTime > 0.0 ? note.bendTime : note.duration;
        double t = std::min(1.0, static_cast<double>(now - n.on) / (span * kSampleRate));
        // The bend is linear in semitones, not in Hz: pitch 60 with a bend of 12 is at 66 halfway,
        // and it stays at 72 once the span is over.
        return midiToHz(note.pitch + note.bend * t);
    }

    std::vector<std::unique_ptr<Voice>> voices_;
    std::vector<State> states_;
};

} // namespace

std::vector<double> renderPart(const Part& part, unsigned seed, long frames, long loopFrames,
                               int passes) {
    PartRenderer renderer(part, seed);
    return renderer.run(schedule(part, loopFrames, passes, frames), frames);
}

} // namespace synth
