/*
 * Reads the fixture folder from VELA_TEST_DATA; when the variable is unset or empty, it fails with
 * a message and leaves *folder untouched.
 */
#include "TestData.h"

#include <cstdlib>

namespace testsupport {

::testing::AssertionResult TestDataFolder(std::string* folder) {
  const char* value = std::getenv("VELA_TEST_DATA");
  if (!value || !*value)
    return ::testing::AssertionFailure()
           << "VELA_TEST_DATA is not set: run the tests through ctest, or set it to the tests/data folder";
  *folder = value;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
