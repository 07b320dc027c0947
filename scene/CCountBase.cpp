/*
 * Keeps one global counter: every constructor, copies included, adds one and every destructor
 * takes one away.
 */
#include "scene/CCountBase.h"

namespace OrrinFramework {

namespace {

int32_t g_liveCount = 0;

}  // namespace

CCountBase::CCountBase() { ++g_liveCount; }
CCountBase::CCountBase(const CCountBase&) { ++g_liveCount; }
CCountBase::~CCountBase() { --g_liveCount; }

int32_t CCountBase::GetLiveCount() { return g_liveCount; }

}  // namespace OrrinFramework
