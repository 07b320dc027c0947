// The committed fixtures under tests/data. ctest names the folder in VELA_TEST_DATA; a test
// program started by hand without it fails the test with a message instead of crashing.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Use as ASSERT_TRUE(TestDataFolder(&folder)).
::testing::AssertionResult TestDataFolder(std::string* folder);

}  // namespace testsupport
