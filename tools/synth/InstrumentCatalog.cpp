/*
 * Builds, on the first call, one constant table that maps each instrument name to its kind,
 * whether its notes need a pitch, and the settings it accepts. The recipe parser looks names up in
 * it, takes its range checks from it and lists its keys in error messages. Settings shared by
 * several instruments are defined once and copied into their entries.
 */
#include "InstrumentCatalog.h"

namespace synth {

const std::map<std::string, InstrumentInfo>& instrumentCatalog() {
    static const ParamRange kRelease = {0.005, 10, {}};
    // Empty braces keep the ParamRange defaults: a number from 0 to 1.
    static const ParamTable fm = {
        {"modIndex", {}}, {"crossfade", {}}, {"lfoSpeed", {}}, {"lfoDepth", {}}};
    static const ParamTable envelope = {
        {"attack", {0, 10, {}}}, {"decay", {0, 10, {}}}, {"sustain", {}}, {"release", {0, 10, {}}}};
    static const auto with = [](ParamTable base, const ParamTable& more) {
        // base is a copy, so the shared envelope table stays as it is; insert() keeps the existing
        // entry if both tables hold a key.
        base.insert(more.begin(), more.end());
        return base;
    };
    // For a setting with names the two numbers go unused, and the parser stores the position of
    // the chosen name, so "square" becomes 1. Reordering a list therefore changes what existing
    // recipes select.
    static const std::map<std::string, InstrumentInfo> table = {
        {"modalbar",
         {Instrument::ModalBar,
          true,
          {{"preset",
            {0,
             0,
             {"marimba", "vibraphone", "agogo", "wood1", "reso", "wood2", "beats", "twofixed",
              "clump"}}},
           {"hardness", {}},
           {"position", {}},
           {"vibrato", {}},
           {"directMix", {}},
           {"release", kRelease}}}},
        {"plucked", {Instrument::Plucked, true, {{"release", kRelease}}}},
        {"mandolin",
         {Instrument::Mandolin,
          true,
          {{"body", {0, 2, {}}},
           {"position", {}},
           {"detune", {0.9, 1.1, {}}},
           {"release", kRelease}}}},
        {"shakers",
         {Instrument::Shakers,
          false,
          {{"type", {0, 0, {"maraca",   "cabasa",      "sekere",     "tambourine", "sleighbells",
                            "bamboo",   "sandpaper",   "cokecan",    "sticks",     "crunch",
                            "bigrocks", "littlerocks", "nextmug",    "pennymug",   "nicklemug",
                            "dimemug",  "quartermug",  "francmug",   "pesomug",    "guiro",
                            "wrench",   "waterdrops",  "tunedbamboo"}}},
           {"decay", {}},
           {"objects", {}},
           {"resonance", {}},
           {"release", kRelease}}}},
        {"rhodey", {Instrument::Rhodey, true, fm}},
        {"wurley", {Instrument::Wurley, true, fm}},
        {"beethree", {Instrument::BeeThree, true, fm}},
        {"tubebell", {Instrument::TubeBell, true, fm}},
        {"tone",
         {Instrument::Tone, true, with(envelope, {{"wave", {0, 0, {"sine", "square", "saw"}}}})}},
        {"noise",
         {Instrument::Noise, false,
          with(envelope, {{"freq", {20, 20000, {}}},
                          {"freqTo", {20, 20000, {}}},
                          {"resonance", {0, 0.999, {}}}})}},
    };
    return table;
}

} // namespace synth
