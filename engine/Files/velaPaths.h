// How the engine names files: resource names relative to the application folder, absolute names
// as given, and the upper-cased form packs are matched with.
#pragma once

#include <string>

// True for names that start with a separator or a drive letter and colon.
bool velaIsAbsoluteName(const char* name);

// The disk path of a resource name: the application folder for null, absolute names unchanged,
// others appended to the folder; separators become the system's.
std::string velaFullPath(const std::string& appFolder, const char* name);

// ASCII letters upper-cased; other bytes unchanged.
std::string velaUpperCase(std::string text);

// One name for a file however it is spelt: its canonical path when it exists on disk, else the
// path with separators made the system's, "." and ".." resolved and letters upper-cased, the way
// packs match names.
std::string velaFileIdentity(const std::string& fullPath);
