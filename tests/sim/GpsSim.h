#pragma once
// A GPS receiver on a device's internal port: from the moment the port is connected it sends a
// group of NMEA sentences (GSA, RMC, GGA) every interval, for a number of intervals. It only
// talks: any byte the program sends it is recorded as an error.

#include <string>

#include "tests/sim/SimPeer.h"

namespace zel::sim {

class GpsSim final : public SimPeer {
public:
    // What the next GGA sentences look like.
    enum class Fault {
        None,
        BadChecksum,        // the checksum does not match
        LowerCaseChecksum,  // right, in lower-case hexadecimal
        NoFix,              // fix quality 0
        Malformed,          // the latitude without its decimal point
        Silent              // nothing at all
    };

    GpsSim() = default;

    void OnConnect() override;
    void OnBytes(std::span<const std::uint8_t> bytes) override;

    // Knobs.
    // The position the GGA sentences report, as "ddmm.mmmm"/"dddmm.mmmm" with hemispheres.
    void SetPosition(std::string latitude, char northSouth, std::string longitude, char eastWest,
                     int satellites) {
        latitude_ = std::move(latitude);
        northSouth_ = northSouth;
        longitude_ = std::move(longitude);
        eastWest_ = eastWest;
        satellites_ = satellites;
    }
    // The first `count` GGA sentences of a connection carry `fault`; the rest are good.
    void SetFault(Fault fault, int count = 1000) {
        fault_ = fault;
        faultCount_ = count;
    }
    void SetInterval(Millis interval) { interval_ = interval; }
    // Sentence groups sent per connection.
    void SetGroups(int groups) { groups_ = groups; }

    // The GGA sentence of a position, with its checksum (upper-case, or lower-case).
    static std::string Gga(const std::string& latitude, char northSouth,
                           const std::string& longitude, char eastWest, int fix, int satellites,
                           bool lowerCase = false);
    // "$" + body + "*" + checksum + CR LF.
    static std::string Sentence(const std::string& body, bool lowerCase = false);

private:
    std::string GgaFor(int index) const;

    std::string latitude_ = "4807.038";
    char northSouth_ = 'N';
    std::string longitude_ = "01131.000";
    char eastWest_ = 'E';
    int satellites_ = 8;
    Fault fault_ = Fault::None;
    int faultCount_ = 0;
    Millis interval_{1000};
    int groups_ = 4;
};

}  // namespace zel::sim
