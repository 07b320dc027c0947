/*
 * Keeps the engine singleton and a shared reference count. Acquire creates the engine on first use
 * and counts each caller, and System_Release counts down, tearing everything down at the last
 * release. The remaining functions forward to the log and the platform services. UseServices swaps
 * in services only while no window exists.
 */
#include "engine/Interface/VELA_Impl.h"

#include <atomic>
#include <cstdarg>

namespace {

// Made and deleted on the main thread; other threads (the texture preloader's worker) take and
// give back references only while the main thread holds one, so the count alone is shared.
VELA_Impl* g_engine = nullptr;
std::atomic<int> g_references{0};

}  // namespace

VELA* velaAcquire(int version) {
  if (version != VELA_VERSION) return nullptr;
  return VELA_Impl::Acquire();
}

VELA* velaAcquireInternal() { return VELA_Impl::Acquire(); }

VELA_Impl* VELA_Impl::Acquire() {
  if (!g_engine) g_engine = new VELA_Impl();
  ++g_references;
  return g_engine;
}

VELA_Impl::VELA_Impl() : services_(platform::MakeDesktopServices()) {
  appFolder_ = services_.system->ExecutableFolder();
}

VELA_Impl::~VELA_Impl() = default;

void VELA_Impl::System_Release() {
  // Releases before the last one only count down. The last finishes any open window before
  // detaching packs and deleting the object.
  if (--g_references > 0) return;
  if (HasWindow()) System_Finish();
  Pack_DetachAll();
  delete this;
  g_engine = nullptr;
  g_references = 0;
}

void VELA_Impl::UseServices(const platform::Services& services) {
  if (HasWindow()) return;
  // Each service replaces the current one only when set, so a partial set keeps the desktop
  // defaults for the rest.
  if (services.clock) services_.clock = services.clock;
  if (services.window) services_.window = services.window;
  if (services.system) services_.system = services.system;
  if (services.graphics) services_.graphics = services.graphics;
  if (services.sound) services_.sound = services.sound;
}

void VELA_Impl::SetAppFolder(const std::string& folder) {
  appFolder_ = folder;
  // "data" becomes "data/", "data/" stays as it is, and an empty folder stays empty.
  if (!appFolder_.empty() && appFolder_.back() != '/') appFolder_ += '/';
}

const char* VELA_Impl::System_GetLastError() { return log_.LastError(); }

void VELA_Impl::System_WriteLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  log_.Write(format, args);
  va_end(args);
}

void VELA_Impl::PostError(const std::string& message) { log_.PostError(message); }

bool VELA_Impl::System_ShellOpen(const char* target) { return services_.system->ShellOpen(target); }

bool VELA_Impl::System_HasFocus() { return active_; }

void VELA_Impl::System_SetCursor(platform::CursorHandle cursor) { cursor_ = cursor; }
