#include "board/FruitMove.h"
