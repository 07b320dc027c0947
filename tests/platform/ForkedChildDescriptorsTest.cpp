// A forked child closes the descriptors named for it as it starts, and only those; closing its
// copy leaves the parent's lock through the descriptor with the parent.
#include "platform/ForkedChildDescriptors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "TempFolder.h"

namespace {

TEST(ForkedChildDescriptors, AForkedChildClosesThemAndTheParentKeepsItsLock) {
  testsupport::TempFolder folder;
  const int held = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_LE(0, held);
  ASSERT_EQ(0, flock(held, LOCK_EX | LOCK_NB));
  const int named = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int takenBack = open("/dev/null", O_RDONLY | O_CLOEXEC);
  platform::CloseInForkedChildren(held);
  platform::CloseInForkedChildren(named);
  platform::CloseInForkedChildren(takenBack);
  platform::StopClosingInForkedChildren(takenBack);

  const pid_t child = fork();
  if (child == 0) {
    // One bit for each descriptor the child finds as it should not.
    const bool stillOpen[] = {fcntl(held, F_GETFD) != -1, fcntl(named, F_GETFD) != -1, fcntl(takenBack, F_GETFD) != -1};
    _exit((stillOpen[0] ? 1 : 0) | (stillOpen[1] ? 2 : 0) | (stillOpen[2] ? 0 : 4));
  }
  ASSERT_LT(0, child);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status) & 3) << "a named descriptor was open in the child";
  EXPECT_EQ(0, WEXITSTATUS(status) & 4) << "a descriptor taken back was closed in the child";

  const int other = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_NE(0, flock(other, LOCK_EX | LOCK_NB)) << "the child's closing let the parent's lock go";
  EXPECT_EQ(EWOULDBLOCK, errno);
  for (const int fd : {held, named}) platform::StopClosingInForkedChildren(fd);
  for (const int fd : {other, held, named, takenBack}) close(fd);
}

}  // namespace
