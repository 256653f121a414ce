#include "tests/sim/SourcePaths.h"

namespace zel::sim {

// ZEL_SOURCE_DIR must expand to a string literal; adjacent literals join at compile time.
std::string SourceFixturesDir() { return ZEL_SOURCE_DIR "/tests/fixtures"; }
std::string SourceDataDir() { return ZEL_SOURCE_DIR "/data"; }

}  // namespace zel::sim
