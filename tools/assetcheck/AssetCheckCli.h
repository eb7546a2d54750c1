// orchard-assetcheck: checks a build's asset folder against the asset list.
//
//   orchard-assetcheck [--warn-only] [--sizes] ASSET_DIR
//
// Prints one line per missing picture, sound or font and exits 1 when any is missing;
// --warn-only prints them as warnings and exits 0; --sizes adds the size line. Usage errors: 2.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace assetcheck {

int runAssetCheck(const std::vector<std::string>& args, std::ostream& out);

} // namespace assetcheck
