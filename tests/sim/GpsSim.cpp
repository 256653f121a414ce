/*
 * Builds NMEA sentences and plays them to the program when the port connects: first the tail of a
 * sentence, then one GSA, RMC and GGA group per interval. Sentence adds the XOR checksum, Gga
 * fills a GGA body with a fixed time and the given position, and GgaFor picks the fault for a
 * group by its index within the connection.
 */
#include "tests/sim/GpsSim.h"

#include <cstdio>

namespace zel::sim {

std::string GpsSim::Sentence(const std::string& body, bool lowerCase) {
    unsigned sum = 0;
    // The checksum is the XOR of every body character, the part between '$' and '*'.
    for (const char c : body) sum ^= static_cast<unsigned char>(c);
    char digits[3];
    // Two hex digits and the terminator fill digits exactly, and the mask keeps the value below
    // 0x100.
    std::snprintf(digits, sizeof digits, lowerCase ? "%02x" : "%02X", sum & 0xFFU);
    return "$" + body + "*" + digits + "\r\n";
}

std::string GpsSim::Gga(const std::string& latitude, char northSouth, const std::string& longitude,
                        char eastWest, int fix, int satellites, bool lowerCase) {
    char count[8];
    // Satellites go out as at least two digits, so 8 becomes "08".
    std::snprintf(count, sizeof count, "%02d", satellites);
    return Sentence("GPGGA,123519," + latitude + "," + northSouth + "," + longitude + "," +
                        eastWest + "," + std::to_string(fix) + "," + count +
                        ",0.9,545.4,M,46.9,M,,",
                    lowerCase);
}

std::string GpsSim::GgaFor(int index) const {
    // Only the first faultCount_ groups of a connection carry the fault; with the default count of
    // 0, none do.
    const Fault fault = index < faultCount_ ? fault_ : Fault::None;
    switch (fault) {
        case Fault::BadChecksum: {
            std::string text = Gga(latitude_, northSouth_, longitude_, eastWest_, 1, satellites_);
            const std::size_t star = text.rfind('*');
            // Flipping the first checksum digit ('0' to '1', anything else to '0') always makes it
            // differ.
            text[star + 1] = text[star + 1] == '0' ? '1' : '0';
            return text;
        }
        case Fault::LowerCaseChecksum:
            return Gga(latitude_, northSouth_, longitude_, eastWest_, 1, satellites_, true);
        case Fault::NoFix:
            return Gga(latitude_, northSouth_, longitude_, eastWest_, 0, 0);
        case Fault::Malformed: {
            std::string latitude = latitude_;
            // With the default "4807.038" this drops the '.' at index 4, giving "4807038".
            if (latitude.size() > 4) latitude.erase(4, 1);
            return Gga(latitude, northSouth_, longitude_, eastWest_, 1, satellites_);
        }
        default:
            return Gga(latitude_, northSouth_, longitude_, eastWest_, 1, satellites_);
    }
}

void GpsSim::OnConnect() {
    if (fault_ == Fault::Silent) return;
    // A receiver that has been talking all along: the program joins in mid-sentence.
    Send(std::string_view("5.4,M,46.9,M,,*47\r\n"), Millis(0));
    // With the default 1000 ms interval and 4 groups, the GSA sentences of the groups are due at
    // 500, 1500, 2500 and 3500 ms.
    for (int i = 0; i < groups_; ++i) {
        // Delays count from now: group i is due half an interval plus i intervals on.
        const Millis at = interval_ / 2 + interval_ * i;
        Send(Sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"), at);
        Send(Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
             Millis(0));
        Send(GgaFor(i), Millis(0));
    }
}

void GpsSim::OnBytes(std::span<const std::uint8_t> bytes) {
    // The receiver takes no input: any bytes at all are recorded as an error and are otherwise
    // ignored.
    Error("the receiver was sent " + std::to_string(bytes.size()) + " bytes");
}

}  // namespace zel::sim
