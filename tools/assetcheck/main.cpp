/*
 * Runs the asset check on the arguments after the program name.
 */
#include "AssetCheckCli.h"

#include <iostream>

int main(int argc, char** argv) {
    return assetcheck::runAssetCheck({argv + 1, argv + argc}, std::cout);
}
