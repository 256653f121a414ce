/*
 * Keeps test factories in a name-keyed map reached only through Registry(), so registrations from
 * any file's static initialisers find it built.
 */
#include "tests/uisupport/QtTestRegistry.h"

#include <map>
#include <utility>

namespace zel::test {
namespace {

// A function-local map: registrations run during static initialisation, in any order.
std::map<std::string, QtTestFactory>& Registry() {
    static std::map<std::string, QtTestFactory> registry;
    return registry;
}

}  // namespace

bool RegisterQtTest(const char* name, QtTestFactory factory) {
    // A duplicate name keeps the first factory and returns false.
    return Registry().emplace(name, std::move(factory)).second;
}

std::unique_ptr<QObject> MakeQtTest(const std::string& name) {
    const auto found = Registry().find(name);
    // An unknown name gives null; otherwise the factory runs, making a new object on each call.
    return found == Registry().end() ? nullptr : found->second();
}

std::vector<std::string> QtTestNames() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& entry : Registry()) names.push_back(entry.first);
    return names;
}

}  // namespace zel::test
