// An engine file that reaches for its desktop backend; its test expects the build to refuse it.
#include "sdl/SdlApp.h"
