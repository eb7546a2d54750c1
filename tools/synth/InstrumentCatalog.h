// The instruments a recipe can name and the settings each one takes.
#pragma once

#include "Recipe.h"

#include <map>
#include <string>
#include <vector>

namespace synth {

struct ParamRange {
    double lo = 0.0;
    double hi = 1.0;
    std::vector<std::string> names; // non-empty: the value is one of these names
};

using ParamTable = std::map<std::string, ParamRange>;

struct InstrumentInfo {
    Instrument kind;
    bool pitched;
    ParamTable params;
};

const std::map<std::string, InstrumentInfo>& instrumentCatalog();

} // namespace synth
