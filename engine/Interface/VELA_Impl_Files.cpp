/*
 * Connects the interface's file, settings and random-number calls to the engine's members.
 * Resource names, pack names and listing patterns are resolved against appFolder_ with
 * velaFullPath before they reach resources_ or search_. Every ini call passes the stored iniFile_
 * to ini_. Resource_ListFiles and Resource_ListFolders share one search_, so switching between
 * them continues the same listing. Resource_Discard releases a buffer with std::free.
 */
#include <cstdlib>

#include "engine/Interface/VELA_Impl.h"
#include "engine/Files/velaPaths.h"
#include "engine/Interface/velaRandom.h"

void* VELA_Impl::Resource_Fetch(const char* name, uint32_t* size) {
  // The disk path is the call's own: the path buffer belongs to Resource_FullPath callers.
  const std::string path = name ? velaFullPath(appFolder_, name) : std::string();
  void* bytes = resources_.Fetch(name, path, size);
  // The observer hears only of successful fetches, and it gets the resolved disk path, not the
  // name passed in.
  if (bytes && fetchObserver_) fetchObserver_(path);
  return bytes;
}

void VELA_Impl::Resource_Discard(void* buffer) { std::free(buffer); }

bool VELA_Impl::Pack_Attach(const char* fileName, const char* password) {
  return resources_.Attach(velaFullPath(appFolder_, fileName), password);
}

void VELA_Impl::Pack_Detach(const char* fileName) { resources_.Detach(velaFullPath(appFolder_, fileName)); }

void VELA_Impl::Pack_DetachAll() { resources_.DetachAll(); }

const char* VELA_Impl::Resource_FullPath(const char* name) {
  // A buffer per thread: the texture preloader's worker resolves names while the main thread does.
  thread_local std::string buffer;
  buffer = velaFullPath(appFolder_, name);
  // The pointer stays valid on this thread until its next Resource_FullPath call overwrites the
  // buffer.
  return buffer.c_str();
}

const char* VELA_Impl::Resource_ListFiles(const char* wildcard) {
  // A wildcard restarts the search; a null wildcard steps to the next match of the current one.
  // The argument to Next picks folders (true) or files (false).
  if (wildcard) search_.Start(velaFullPath(appFolder_, wildcard));
  return search_.Next(false);
}

const char* VELA_Impl::Resource_ListFolders(const char* wildcard) {
  if (wildcard) search_.Start(velaFullPath(appFolder_, wildcard));
  return search_.Next(true);
}

void VELA_Impl::Ini_WriteInt(const char* section, const char* key, int value) {
  ini_.WriteInt(iniFile_, section, key, value);
}

int VELA_Impl::Ini_ReadInt(const char* section, const char* key, int defaultValue) {
  return ini_.ReadInt(iniFile_, section, key, defaultValue);
}

void VELA_Impl::Ini_WriteFloat(const char* section, const char* key, float value) {
  ini_.WriteFloat(iniFile_, section, key, value);
}

float VELA_Impl::Ini_ReadFloat(const char* section, const char* key, float defaultValue) {
  return ini_.ReadFloat(iniFile_, section, key, defaultValue);
}

void VELA_Impl::Ini_WriteText(const char* section, const char* key, const char* value) {
  ini_.WriteText(iniFile_, section, key, value);
}

const char* VELA_Impl::Ini_ReadText(const char* section, const char* key, const char* defaultValue) {
  return ini_.ReadText(iniFile_, section, key, defaultValue);
}

void VELA_Impl::Random_SetSeed(int seed) {
  // A seed of zero seeds from the clock's millisecond count, so each run differs. Any other value,
  // negative ones included, is cast to uint32_t and repeats the same sequence.
  velaRandom::SetSeed(seed ? uint32_t(seed) : services_.clock->Milliseconds());
}

int VELA_Impl::Random_NextInt(int min, int max) { return velaRandom::NextInt(min, max); }

float VELA_Impl::Random_NextFloat(float min, float max) { return velaRandom::NextFloat(min, max); }
