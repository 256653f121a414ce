/*
 * Lists serial ports by scanning the sysfs tty class for entries backed by a device, dropping
 * serial-core slots whose UART type reads 0, then appending the full paths of the by-id links.
 * NaturalLess sorts each group on its own, and the tty group always comes before the by-id group.
 */
#include "link/SerialPorts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/Numbers.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

// A serial-core port reports its UART type; 0 means the slot has no hardware.
bool HasNoUart(const fs::path& entry) {
    std::ifstream in(entry / "type");
    // A missing or unreadable type file keeps the entry: only a type read as "0" drops it.
    if (!in) return false;
    std::string type;
    in >> type;
    return type == "0";
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDecimalDigit(a[i]) && IsDecimalDigit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && IsDecimalDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDecimalDigit(b[ej])) ++ej;
            // Compare the runs as numbers without converting (they may be long).
            std::size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            std::string_view na(a.data() + si, ei - si), nb(b.data() + sj, ej - sj);
            // With leading zeros skipped, a longer digit run is the larger number: "10" beats "9"
            // before any digit is compared.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            // Equal values: "x7" against "x007" has the shorter run, so "x7" sorts first.
            if (ei - i != ej - j) return ei - i < ej - j;  // fewer leading zeros first
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One name ran out: the one with fewer characters left (a prefix) comes first; equal names
    // give false.
    return a.size() - i < b.size() - j;
}

void EnumerateSerialPorts(std::vector<std::string>& ports, const std::string& sysRoot,
                          const std::string& devRoot) {
    ports.clear();
    std::error_code ec;

    std::vector<std::string> ttys;
    // An error stops the loop with the entries gathered so far and is not reported.
    for (fs::directory_iterator it(fs::path(sysRoot) / "class" / "tty", ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path entry = it->path();
        std::error_code e2;
        if (!fs::exists(entry / "device", e2)) continue;  // virtual consoles, ptmx, ...
        if (HasNoUart(entry)) continue;
        ttys.push_back(entry.filename().string());
    }
    std::sort(ttys.begin(), ttys.end(), NaturalLess);

    std::vector<std::string> byId;
    ec.clear();
    const fs::path idDir = fs::path(devRoot) / "serial" / "by-id";
    for (fs::directory_iterator it(idDir, ec), end; !ec && it != end; it.increment(ec))
        byId.push_back((idDir / it->path().filename()).string());
    std::sort(byId.begin(), byId.end(), NaturalLess);

    ports = std::move(ttys);
    ports.insert(ports.end(), byId.begin(), byId.end());
}

}  // namespace zel
