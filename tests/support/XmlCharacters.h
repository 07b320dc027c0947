// Whether a file holds only characters XML 1.0 allows, so that other XML tools take it.
#pragma once

#include <string>

namespace testsupport {

// Empty when the file passes; else what is wrong with it. The bytes are looked at (no control
// character but tab, line feed and carriage return, raw or as a character reference), and where
// xmllint is installed it reads the file too.
std::string XmlCharacterFault(const std::string& path);

}  // namespace testsupport
