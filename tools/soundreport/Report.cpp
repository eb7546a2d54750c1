/*
 * Measures the sounds a manifest lists, prints them as a table and judges them by the rules for
 * peak, loudness and rising pitch. runReport drives it: it loads and measures each clip into a
 * ClipReport, sorts the reports, prints the table, then gathers failures from loading, from absent
 * game sounds and from checkClips. Failures are collected as text instead of stopping the run, so
 * one run shows them all, and the exit status is 0 only when there are none. The effects' median
 * loudness is the yardstick for both the table and the music check.
 */
#include "Report.h"

#include "Clips.h"
#include "OutputFiles.h"
#include "scenes/AssetNames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace soundreport {

namespace {

// The loudest a 16-bit sample gets short of full scale; at or above it a clip has reached 0 dBFS.
const double kFullScaleDb = 20.0 * std::log10(32767.0 / 32768.0);

std::string fixed(double v, int decimals = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Nearest equal-tempered note, counted in semitones from A4 = 440 Hz, which is MIDI note 69. For
// 261.6 Hz the sum is about 60: 60 % 12 picks "C" and 60 / 12 - 1 gives octave 4, so "C4". hz must
// be above 0 for the logarithm; the second modulo keeps the index in range for negative note
// numbers.
std::string noteName(double hz) {
    static const std::array<const char*, 12> names = {"C",  "C#", "D",  "D#", "E",  "F",
                                                      "F#", "G",  "G#", "A",  "A#", "B"};
    int midi = static_cast<int>(std::lround(69.0 + 12.0 * std::log2(hz / 440.0)));
    return std::string(names[((midi % 12) + 12) % 12]) + std::to_string(midi / 12 - 1);
}

// The pointers refer into clips, so they hold only while that vector is neither changed nor
// destroyed.
std::vector<const ClipReport*> effectsOf(const std::vector<ClipReport>& clips) {
    std::vector<const ClipReport*> effects;
    for (const ClipReport& c : clips) {
        if (c.inGame && !c.music) {
            effects.push_back(&c);
        }
    }
    return effects;
}

// The middle value, or the mean of the two middle ones for an even count: -20, -18, -14 and -10
// give -16. Without effects it returns 0, which callers must not take for a real level.
double medianActive(const std::vector<const ClipReport*>& effects) {
    std::vector<double> v;
    for (const ClipReport* c : effects) {
        v.push_back(c->measures.activeDb);
    }
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

bool isGameSound(const std::string& name) {
    return name == assets::kMusic ||
           std::find(assets::kSoundClips.begin(), assets::kSoundClips.end(), name) !=
               assets::kSoundClips.end();
}

// The game's table order first (so the chain notes read upwards), then the rest by name.
size_t rankOf(const std::string& name) {
    auto at = std::find(assets::kSoundClips.begin(), assets::kSoundClips.end(), name);
    if (at != assets::kSoundClips.end()) {
        return static_cast<size_t>(at - assets::kSoundClips.begin());
    }
    // With n names in the table, the music ranks n and all other clips share n + 1, so a sort by
    // rank alone does not order those among themselves.
    return name == assets::kMusic ? assets::kSoundClips.size() : assets::kSoundClips.size() + 1;
}

} // namespace

RisingStep risingStepOf(const std::string& name) {
    for (std::string_view prefix : kRisingSeries) {
        // Leaves room for one to three digits after the prefix, which also keeps n at 999 or less.
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 3 ||
            !name.starts_with(prefix)) {
            continue;
        }
        int n = 0;
        for (size_t i = prefix.size(); i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') {
                // A matching prefix followed by anything but digits ends the search; later
                // prefixes are not tried.
                return {};
            }
            // Leading zeros do no harm: "012" goes 0, 1, 12.
            n = n * 10 + (name[i] - '0');
        }
        return {prefix, n};
    }
    return {};
}

// Returns one message per broken rule, empty when all hold. The peak rule covers every clip given;
// the loudness and pitch rules look only at the game's own sounds.
std::vector<std::string> checkClips(const std::vector<ClipReport>& clips) {
    std::vector<std::string> failures;
    for (const ClipReport& c : clips) {
        if (c.measures.peakDb >= kFullScaleDb) {
            failures.push_back(c.name + ": peaks at " + fixed(c.measures.peakDb, 2) +
                               " dBFS, reaching full scale");
        }
    }

    std::vector<const ClipReport*> effects = effectsOf(clips);
    // minmax_element on an empty range gives iterators that must not be dereferenced, and without
    // effects there is no median to hold the music against, so both loudness rules are skipped.
    if (!effects.empty()) {
        auto [quiet, loud] = std::minmax_element(
            effects.begin(), effects.end(), [](const ClipReport* a, const ClipReport* b) {
                return a->measures.activeDb < b->measures.activeDb;
            });
        double spread = (*loud)->measures.activeDb - (*quiet)->measures.activeDb;
        if (spread > kEffectSpread) {
            failures.push_back("the effects' loudness spans " + fixed(spread) + " dB (at most " +
                               fixed(kEffectSpread) + "): " + (*loud)->name + " is loudest at " +
                               fixed((*loud)->measures.activeDb) + ", " + (*quiet)->name +
                               " quietest at " + fixed((*quiet)->measures.activeDb));
        }
        // The median, unlike the mean, barely moves when a single effect is far too loud or too
        // quiet.
        const double median = medianActive(effects);
        for (const ClipReport& c : clips) {
            if (!c.inGame || !c.music) {
                continue;
            }
            // Positive when the music is the quieter one: a median of -18 and music at -30 give
            // 12. Both too little and too much distance fail.
            const double below = median - c.measures.activeDb;
            if (below < kMusicBelow || below > kMusicFarBelow) {
                failures.push_back(c.name + ": music at " + fixed(c.measures.activeDb) + " is " +
                                   fixed(below) + " dB under the effects' median " + fixed(median) +
                                   " (" + fixed(kMusicBelow) + " to " + fixed(kMusicFarBelow) +
                                   ")");
            }
        }
    }

    // Turns a distance in semitones into a frequency ratio. A step of one semitone would give
    // about 1.059, so the note after 440 Hz would need at least about 466.2 Hz.
    const double step = std::pow(2.0, kSmallestStep / 12.0);
    for (std::string_view series : kRisingSeries) {
        std::vector<const ClipReport*> notes;
        for (const ClipReport& c : clips) {
            if (c.inGame && c.rising.index > 0 && c.rising.series == series) {
                notes.push_back(&c);
            }
        }
        // Ordered by number, not by name, so that step 10 follows 9 and not 1.
        std::sort(notes.begin(), notes.end(), [](const ClipReport* a, const ClipReport* b) {
            return a->rising.index < b->rising.index;
        });
        for (size_t i = 0; i < notes.size(); ++i) {
            if (notes[i]->pitchHz <= 0.0) {
                failures.push_back(notes[i]->name + ": no clear pitch");
            } else if (i > 0 && notes[i - 1]->pitchHz > 0.0 &&
                       notes[i]->pitchHz < notes[i - 1]->pitchHz * step) {
                failures.push_back(notes[i]->name + " at " + fixed(notes[i]->pitchHz) +
                                   " Hz does not rise above " + notes[i - 1]->name + " at " +
                                   fixed(notes[i - 1]->pitchHz) + " Hz");
            }
        }
    }
    return failures;
}

std::vector<std::string> missingGameSounds(const std::vector<ClipReport>& clips) {
    std::vector<std::string> missing;
    auto built = [&](std::string_view name) {
        return std::any_of(clips.begin(), clips.end(),
                           [&](const ClipReport& c) { return c.name == name; });
    };
    for (std::string_view name : assets::kSoundClips) {
        if (!built(name)) {
            missing.emplace_back(name);
        }
    }
    if (!built(assets::kMusic)) {
        missing.emplace_back(assets::kMusic);
    }
    return missing;
}

std::string formatTable(const std::vector<ClipReport>& clips) {
    double median = medianActive(effectsOf(clips));
    std::ostringstream out;
    char line[160];
    // The column widths here must match those of the row format below, or the headings drift off
    // their numbers.
    std::snprintf(line, sizeof line, "%-22s %7s %9s %7s %7s %7s %7s  %s\n", "clip", "seconds",
                  "peak dBFS", "RMS dB", "LUFS", "active", "vs med", "pitch");
    out << line;
    for (const ClipReport& c : clips) {
        // A question mark means a pitch was looked for and not found; a blank means the clip is no
        // step of a series, so none was estimated.
        std::string pitch = c.pitchHz > 0.0      ? fixed(c.pitchHz) + " Hz " + noteName(c.pitchHz)
                            : c.rising.index > 0 ? "?"
                                                 : "";
        std::string versus = fixed(c.measures.activeDb - median);
        // The sign is read from the rounded text, so -0.04 shows as "-0.0" and does not become
        // "+-0.0".
        if (versus[0] != '-') {
            versus = "+" + versus;
        }
        if (!c.inGame || c.music) {
            versus = "";
        }
        std::string label = (c.inGame ? "" : "*") + c.name + (c.music ? " (music)" : "");
        std::snprintf(line, sizeof line, "%-22s %7.3f %9.2f %7.1f %7.1f %7.1f %7s  %s\n",
                      label.c_str(), c.measures.seconds, c.measures.peakDb, c.measures.rmsDb,
                      c.measures.lufs, c.measures.activeDb, versus.c_str(), pitch.c_str());
        out << line;
    }
    out << "active: K-weighted loudness of the 10 ms blocks above " << fixed(kActiveGate, 0)
        << " (what the checks compare); vs med: against the effects' median; mono counts as "
           "played on both speakers\n"
        << "*: not one of the game's sounds; only its peak is checked\n";
    return out.str();
}

int runReport(const std::string& manifestPath, std::ostream& out, std::ostream& err) {
    std::vector<synth::Clip> listed;
    try {
        listed = synth::clipsFromJson(synth::readText(manifestPath), manifestPath);
    } catch (const std::exception& e) {
        err << "sound_report: " << e.what() << "\n";
        return 1;
    }
    if (listed.empty()) {
        err << "sound_report: " << manifestPath << " lists no clips\n";
        return 1;
    }
    // The manifest names its files relative to its own folder, not to the working directory.
    std::filesystem::path folder = std::filesystem::path(manifestPath).parent_path();
    std::vector<ClipReport> clips;
    std::vector<std::string> failures;
    for (const synth::Clip& clip : listed) {
        try {
            Sound sound = loadSound((folder / clip.file).string());
            ClipReport r{clip.name,
                         clip.music,
                         isGameSound(clip.name),
                         measure(sound),
                         risingStepOf(clip.name),
                         0.0};
            // Only numbered steps of a series get a pitch; for the rest it stays 0, which the
            // table and the checks read as none.
            if (r.rising.index > 0) {
                r.pitchHz = estimatePitch(sound);
            }
            clips.push_back(r);
        } catch (const SoundError& e) {
            // A clip that cannot be loaded becomes a failure and gets no report, while the others
            // are still measured.
            failures.push_back(clip.name + ": " + e.what());
        }
    }
    // Stable, so clips of equal rank keep the manifest's order.
    std::stable_sort(clips.begin(), clips.end(), [](const ClipReport& a, const ClipReport& b) {
        return rankOf(a.name) < rankOf(b.name);
    });
    // Flushed so that the table comes before the failure lines when both streams end up in the
    // same place.
    out << formatTable(clips) << std::flush;
    for (const std::string& name : missingGameSounds(clips)) {
        // A sound that is listed but did not load is absent from clips too, yet already has its
        // failure; only names the manifest lacks are added here.
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const synth::Clip& c) { return c.name == name; })) {
            failures.push_back(name + ": not built (no recipe in assets/audio makes it)");
        }
    }
    for (const std::string& f : checkClips(clips)) {
        failures.push_back(f);
    }
    for (const std::string& f : failures) {
        err << "sound_report: FAILED: " << f << "\n";
    }
    if (failures.empty()) {
        // Without failures every listed clip was loaded, so clips.size() is the manifest's full
        // count.
        out << "sound_report: all " << clips.size() << " clips pass\n";
    }
    return failures.empty() ? 0 : 1;
}

} // namespace soundreport
