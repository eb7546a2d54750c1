// Reads JSON values for the recipe parser and reports every problem as a RecipeError naming the
// file and the field, e.g. "pop.json: parts[0].notes[2].pitch: not a note name ...".
#pragma once

#include "Recipe.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace synth {

using json = nlohmann::json;

// "parts[0]" + "gain" is "parts[0].gain"; the top level is the empty path.
std::string join(const std::string& path, const std::string& key);
std::string index(const std::string& path, size_t i);
// A value as the file has it, shortened.
std::string shown(const json& v);
std::string formatNumber(double v);
std::string listed(const std::vector<std::string>& items);

class FieldReader {
public:
    explicit FieldReader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& path, const std::string& message) const;

    const json& object(const json& v, const std::string& path) const;
    const json& array(const json& v, const std::string& path) const;
    double number(const json& v, const std::string& path, double lo, double hi) const;
    int integer(const json& v, const std::string& path, int lo, int hi) const;
    std::string string(const json& v, const std::string& path) const;
    std::string choice(const json& v, const std::string& path,
                       const std::vector<std::string>& options) const;
    const json& required(const json& obj, const std::string& path, const char* key) const;
    // Rejects fields nobody reads, so that a misspelt field is never silently ignored.
    void onlyFields(const json& obj, const std::string& path,
                    const std::vector<std::string>& known) const;

private:
    std::string file_;
};

} // namespace synth
