#pragma once
// Process-wide link state shared with the main window.

#include <functional>
#include <string>

// BaudRate lives with the other globals of the main window. Opening a serial link stores the
// requested rate there (also when the open fails); a successful rate change stores the new rate.
#include "model/Globals.h"

namespace zel {

// The core never opens a window: what the link layer must tell the user outside of an
// operation's result text (a serial port that would not close) goes to this callback, which
// the app sets. Without one the message is dropped (it is in the communication log anyway).
using NotifyCallback = std::function<void(const std::string& message)>;
void SetLinkNotify(NotifyCallback callback);
void NotifyUser(const std::string& message);

}  // namespace zel
