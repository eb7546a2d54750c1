// An engine file that reaches for the chain controller; its test expects the build to refuse it.
#include "chain/ChainController.h"
