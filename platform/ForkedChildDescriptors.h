// Descriptors that a forked child closes as it starts. A lock held through a descriptor must go
// with its holder; a child that runs no other program (a library showing a dialog from a copy of
// the process) would keep a copy of the descriptor, and so the lock, for as long as it lives.
// Closing the child's copy leaves the parent's lock as it is: the parent still has it open.
#pragma once

namespace platform {

void CloseInForkedChildren(int fd);
// Before the descriptor is closed: its number may be reused for something children need.
void StopClosingInForkedChildren(int fd);

}  // namespace platform
