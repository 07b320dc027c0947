// OpenAL with the OpenAL Soft extension entry points declared (loopback rendering, per-thread
// contexts, direct channels).
#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
