/*
 * Passes PrivateTempDir's failure on to the user's text and to the communication log.
 */
#include "link/TempFolder.h"

#include <cstdint>
#include <span>

#include "link/CommunicationLog.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "platform/Text.h"

namespace zel {

std::string TempFolderFailure() { return PrivateTempDir::Failure(); }

void LogTempFolderFailure(CommunicationLog& log) {
    // A non-empty path means the folder was made, so nothing is logged.
    if (!PrivateTempDir::Path().empty()) return;
    const std::string why = PrivateTempDir::Parent() + ": " + PrivateTempDir::Error();
    log.Write("No private temporary folder",
              std::span(reinterpret_cast<const std::uint8_t*>(why.data()), why.size()));
}

}  // namespace zel
