/*
 * Finds, loads and writes the files tests read. The fixtures folder comes from ZEL_FIXTURES_DIR
 * when it is set and not empty, else from the source tree. The catalogue path is built on that
 * folder. A failed load yields null and copies the catalogue's LastError.
 */
#include "tests/sim/CatalogueFixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"
#include "platform/PrivateTempDir.h"
#include "tests/sim/SourcePaths.h"

namespace zel::sim {

std::string FixturesDir() {
    std::string dir;
    if (const char* env = std::getenv("ZEL_FIXTURES_DIR"); env != nullptr && *env != '\0')
        dir = env;
    else
        dir = SourceFixturesDir();
    // The trailing slash lets callers append a file name directly, as FixtureCataloguePath does.
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string FixtureCataloguePath() { return FixturesDir() + "zelprogrammer.xml"; }

std::unique_ptr<TZelProgramXml> LoadFixtureCatalogue(std::string* error) {
    auto catalogue = std::make_unique<TZelProgramXml>();
    if (!catalogue->LoadFromFile(FixtureCataloguePath())) {
        if (error != nullptr) *error = catalogue->LastError;
        return nullptr;
    }
    return catalogue;
}

std::string WriteTempFile(std::string_view text, std::string_view suffix) {
    std::string path = PrivateTempDir::UniqueName("test", suffix);
    AtomicWrite(path, text);
    return path;
}

}  // namespace zel::sim
