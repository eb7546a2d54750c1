// A rule that reaches for the engine's world; its test expects the build to refuse it.
#include "runtime/World.h"
