// A game script that reaches for the window; its test expects the build to refuse it.
#include "sdl/SdlApp.h"
