// A marker script on the ads object; it does nothing.
#pragma once

#include "runtime/Component.h"

class Ads : public rt::Component {};
