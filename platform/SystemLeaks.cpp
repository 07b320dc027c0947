// Linked into every program of the sanitizer build. LeakSanitizer leaves out what system libraries
// keep allocated at exit (SDL's session-bus connection, graphics drivers, a decoder's own leak), so a
// clean run exits 0 and every leak of ours still fails it.
//
// Graphics drivers are loaded and unloaded behind SDL; a leak inside an unloaded library cannot be
// named any more, and what its globals held becomes a leak. So libraries are unloaded without
// being unmapped: they stay nameable, and what they hold stays reachable.
#include <dlfcn.h>
#include <link.h>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:_dri.so\n"
         // libsndfile 1.2.0 leaks the Vorbis header state of an Ogg file whose header it cannot
         // read: it returns before it installs the close function that would clear it.
         "leak:vorbis_info_init\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// The sanitizer's record of dynamic TLS blocks goes wrong under this glibc once drivers have
// created theirs (a block "at 0x19a9"), and the exit scan then crashes in its tracer after every
// check passed. Those blocks are the drivers' own; leave them unrecorded.
// Freed memory is overwritten: a library built without the sanitizer (the system's Lua) that
// uses memory after freeing it then reads garbage and fails, instead of finding the old contents.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0:max_free_fill_size=4096:free_fill_byte=190";
}

extern "C" int dlclose(void* handle) {
  static const auto next = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"));
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
    dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return next(handle);
}
