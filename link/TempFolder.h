#pragma once
// The private temporary folder as the device transfers see it: family 4 files and the records
// of a download pass through it, so that a transfer that needs it asks first instead of
// failing at its end in a way that blames the device.

#include <string>

namespace zel {

class CommunicationLog;

// Empty when the private temporary folder is there; else the user's text naming the folder it
// was to be made in and the system's reason.
std::string TempFolderFailure();

// One line in `log` when the private temporary folder could not be made; nothing otherwise.
void LogTempFolderFailure(CommunicationLog& log);

}  // namespace zel
