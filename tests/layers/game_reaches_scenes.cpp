// A game script that reaches for the scene that builds it; its test expects the build to refuse it.
#include "scenes/PlayScene.h"
