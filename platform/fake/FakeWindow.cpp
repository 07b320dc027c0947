/*
 * Window calls only set fields the test reads back; input waits in a queue with due times that
 * PollMessage releases in posting order, and the key and mouse helpers build messages and post
 * them like any other.
 */
#include "platform/fake/FakeWindow.h"

namespace platform {

bool FakeWindow::Create(const WindowDesc& desc, std::string*) {
  // A scripted failure or a second Create while the window exists fails without changing anything.
  if (failCreate || exists_) return false;
  exists_ = true;
  desc_ = desc;
  title_ = desc.title ? desc.title : "";
  windowed_ = desc.windowed;
  rect_ = desc.windowed ? desc.windowedRect : WindowRect{0, 0, desktopWidth, desktopHeight};
  return true;
}

void FakeWindow::Destroy() {
  exists_ = false;
  queue_.clear();
}

bool FakeWindow::ApplyMode(bool windowed, const WindowRect& windowedRect) {
  ++applyCount_;
  // A refused full screen leaves the window windowed, and the return says which mode it ended in.
  windowed_ = windowed || refuseFullScreen;
  rect_ = windowed_ ? windowedRect : WindowRect{0, 0, desktopWidth, desktopHeight};
  return windowed_;
}

bool FakeWindow::PollMessage(WindowMessage* message) {
  if (!exists_ || queue_.empty()) return false;
  // The signed difference survives clock wraparound: due 5 with the clock at 0xFFFFFFFE gives 7,
  // still held; only the front is checked, so later messages wait behind it.
  if (clock_ && int32_t(queue_.front().due - clock_->Milliseconds()) > 0) return false;
  *message = queue_.front().message;
  queue_.pop_front();
  return true;
}

CursorHandle FakeWindow::ImageCursor(const char* path, int hotX, int hotY) {
  const std::string wanted = path ? path : "";
  for (ImageCursorRecord& record : imageCursors_)
    if (record.path == wanted) return &record;
  imageCursors_.push_back({wanted, hotX, hotY});
  return &imageCursors_.back();
}

std::string FakeWindow::ImageCursorPath(CursorHandle cursor) const {
  for (const ImageCursorRecord& record : imageCursors_)
    if (&record == cursor) return record.path;
  return "";
}

void FakeWindow::WarpMouse(int x, int y) {
  cursorX = x;
  cursorY = y;
  WindowMessage move;
  move.type = WindowMessageType::MouseMove;
  move.x = x;
  move.y = y;
  Post(move);
}

void FakeWindow::PostKey(WindowMessageType type, int key, bool repeat, int chr) {
  WindowMessage message;
  message.type = type;
  message.key = key;
  message.repeat = repeat;
  message.chr = chr;
  message.x = cursorX;
  message.y = cursorY;
  Post(message);
}

void FakeWindow::PostMouse(WindowMessageType type, int key, int x, int y) {
  WindowMessage message;
  message.type = type;
  message.key = key;
  message.x = x;
  message.y = y;
  Post(message);
}

}  // namespace platform
