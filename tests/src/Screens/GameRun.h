// The runner of the real program lives in the test support library; tests that name it from here
// get that one.
#pragma once

#include "../../support/GameRun.h"
