// Xlib ends the process on an X error unless a handler says otherwise. Requests about windows that
// another client may destroy at any moment run with errors caught instead.
#pragma once

#include <functional>

struct _XDisplay;

namespace platform {

// Runs the request and waits for the server's answers; false when the request said so or an answer
// was an error.
bool WithoutXErrors(_XDisplay* display, const std::function<bool()>& request);

}  // namespace platform
