#pragma once

// The window-test helpers live in the shared test support.
#include "support/WidgetTest.h"
