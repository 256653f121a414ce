#pragma once
// The small test catalogue (tests/fixtures/zelprogrammer.xml) and helpers to load it or a
// catalogue written inline by a test.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelProgramXml.h"

namespace zel::sim {

// Folder of the test fixtures, with its trailing '/' ($ZEL_FIXTURES_DIR, else the source
// tree's).
std::string FixturesDir();

// Path of the test catalogue.
std::string FixtureCataloguePath();

// A loaded test catalogue; null (with the reason in `error` when given) if it fails to load.
std::unique_ptr<TZelProgramXml> LoadFixtureCatalogue(std::string* error = nullptr);

// Writes `text` to a new file in the private temporary folder and returns its path.
std::string WriteTempFile(std::string_view text, std::string_view suffix = ".xml");

}  // namespace zel::sim
