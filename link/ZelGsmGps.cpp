// The GSM modem and the GPS receiver behind a device's pass-through: AT commands with resends
// on idle time-outs, and GGA sentences read in fixed windows.

#include <charconv>
#include <optional>
#include <span>

#include "link/GsmAnswers.h"
#include "link/ZelInterface.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

using zel::Millis;

namespace {

constexpr std::string_view kOk = "OK\r";
constexpr std::string_view kCmeError = "+CME ERROR:";
constexpr Millis kAnswerTimeout{5000};
constexpr Millis kFirstSignalTimeout{15000};
constexpr Millis kListTimeout{30000};
// GGA sentences are looked for in windows of this length that arriving bytes do not extend.
constexpr Millis kGpsWindow{2500};

struct AtCommand {
    std::string text{};  // without its CR
    std::string_view sendText{};
    Millis firstTimeout = kAnswerTimeout;
    Millis laterTimeout = kAnswerTimeout;
    // A good answer: `prefix` with "OK" CR after it (an empty prefix: "OK" CR anywhere) and,
    // when `needsParen`, a '(' on the prefix's line.
    std::string_view prefix{};
    bool needsParen = false;
    bool firstWriteChecked = true;
};

enum class AtOutcome { Good, ModemError, Failed };

struct AtAnswer {
    AtOutcome outcome = AtOutcome::Failed;
    std::string text;    // everything gathered
    std::size_t at = 0;  // where the good answer's prefix or the error line starts
    std::string_view Line() const { return zel::LineAt(text, at); }
};

constexpr std::string_view kReportErrors = "AT+CMEE=1\r";

bool WriteText(TZelInterface& link, std::string_view text) {
    return link.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string_view Gathered(const TZelInterface& link) {
    return {reinterpret_cast<const char*>(link.RxBuffer.data()),
            static_cast<std::size_t>(link.RxCount)};
}

std::size_t GoodAnswerAt(std::string_view rx, const AtCommand& command) {
    constexpr auto npos = std::string_view::npos;
    const std::size_t at = rx.find(command.prefix);
    if (at == npos || rx.find(kOk, at + command.prefix.size()) == npos) return npos;
    if (command.needsParen && zel::LineAt(rx, at).find('(') == npos) return npos;
    return at;
}

// One command: written after a purge, the answer gathered byte by byte into RxBuffer; each
// idle time-out writes the command again, the third fails. A "+CME ERROR:" line ends it at once.
AtAnswer ExchangeAt(TZelInterface& link, const AtCommand& command) {
    const std::string wire = command.text + '\r';
    link.AnswerRetries = 0;
    link.RxCount = 0;
    if (!WriteText(link, wire) && command.firstWriteChecked) return {};
    link.LogText(command.sendText, command.text);
    Millis timeout = command.firstTimeout;
    for (;;) {
        std::uint8_t byte = 0;
        const auto result = link.ReadByte(byte, timeout);
        if (result == TZelInterface::WaitResult::Ready) {
            if (link.RxCount >= TZelInterface::kRxBufferSize) {
                link.LogText("Answer too long", Gathered(link));
                return {};
            }
            link.RxBuffer[static_cast<std::size_t>(link.RxCount++)] = byte;
            if (byte != '\r') continue;  // every answer this looks for ends in a CR
            const std::string_view rx = Gathered(link);
            if (const std::size_t error = rx.find(kCmeError);
                error != std::string_view::npos && rx.find('\r', error) != std::string_view::npos) {
                AtAnswer answer{AtOutcome::ModemError, std::string(rx), error};
                link.LogText("Answer received", answer.Line());
                return answer;
            }
            if (const std::size_t at = GoodAnswerAt(rx, command); at != std::string_view::npos) {
                AtAnswer answer{AtOutcome::Good, std::string(rx), at};
                link.LogText("Answer received", answer.Line());
                return answer;
            }
            continue;
        }
        if (result != TZelInterface::WaitResult::TimedOut) {
            if (result == TZelInterface::WaitResult::LinkLost) link.Log("Connection lost");
            return {};
        }
        link.LogText("Comport receive timeout", Gathered(link));
        if (++link.AnswerRetries >= TZelInterface::kMaxTries) return {};
        if (!WriteText(link, wire)) return {};
        link.RxCount = 0;
        link.LogText(command.sendText, command.text);
        timeout = command.laterTimeout;
    }
}

// The operation's result: the modem's error line, else the text of its key.
std::string FailureText(const AtAnswer& answer, const char* failKey) {
    if (answer.outcome == AtOutcome::ModemError) return std::string(answer.Line());
    return zel::Text(failKey);
}

// Selections go into an AT command line: nothing but these characters may reach it.
bool OnlyOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// The fields of an NMEA sentence one after another.
class NmeaFields {
public:
    explicit NmeaFields(std::string_view sentence) : rest_(sentence) {}
    // The field after the next ',' (up to the following ',' or '*'); none without a ','.
    std::optional<std::string_view> Next() {
        const std::size_t comma = rest_.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        rest_ = rest_.substr(comma + 1);
        return rest_.substr(0, rest_.find_first_of(",*"));
    }

private:
    std::string_view rest_;
};

// "ddmm.mmmm" (`degreeDigits` 2) or "dddmm.mmmm" (3) in degrees; none unless the point stands
// right after the two digits of the minutes, the minutes are plain decimal digits below 60
// and the result lies within `limit` degrees: anything else is no place on the earth.
std::optional<double> ReadDegrees(std::string_view field, std::size_t degreeDigits,
                                  double limit) {
    if (field.size() <= degreeDigits + 2 || field[degreeDigits + 2] != '.') return std::nullopt;
    int degrees = 0;
    for (std::size_t i = 0; i < degreeDigits + 2; ++i) {
        if (!zel::IsDecimalDigit(field[i])) return std::nullopt;
        if (i < degreeDigits) degrees = degrees * 10 + (field[i] - '0');
    }
    // No sign, exponent or second point: from_chars would take "07.0e7" as minutes.
    const std::string_view fraction = field.substr(degreeDigits + 3);
    if (!fraction.empty() && !OnlyOf(fraction, "0123456789")) return std::nullopt;
    double minutes = 0.0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data() + degreeDigits, end, minutes);
    if (error != std::errc() || stop != end || minutes >= 60.0) return std::nullopt;
    const double value = degrees + minutes / 60.0;
    if (value > limit) return std::nullopt;
    return value;
}

// A coordinate field and its hemisphere field ('positive' or 'negative'); none when either is
// missing or malformed.
std::optional<double> ReadCoordinate(NmeaFields& fields, std::size_t degreeDigits, double limit,
                                     char positive, char negative) {
    const auto value = fields.Next();
    const auto degrees = value ? ReadDegrees(*value, degreeDigits, limit) : std::nullopt;
    if (!degrees) return std::nullopt;
    const auto hemisphere = fields.Next();
    if (!hemisphere || hemisphere->empty()) return std::nullopt;
    if (hemisphere->front() == positive) return *degrees;
    if (hemisphere->front() == negative) return -*degrees;
    return std::nullopt;
}

}  // namespace

void TZelInterface::ParseGga(std::string_view sentence, double& latitude, double& longitude,
                             int& satellites) {
    latitude = 0.0;
    longitude = 0.0;
    satellites = 0;
    if (!zel::NmeaChecksumHolds(sentence)) return;
    NmeaFields fields(sentence);
    if (!fields.Next()) return;  // the time
    const auto lat = ReadCoordinate(fields, 2, 90.0, 'N', 'S');
    if (!lat) return;
    latitude = *lat;
    const auto lon = ReadCoordinate(fields, 3, 180.0, 'E', 'W');
    if (!lon) return;
    longitude = *lon;
    const auto fix = fields.Next();
    if (!fix || fix->starts_with('0')) return;
    if (const auto count = fields.Next()) satellites = zel::ReadInt(*count, 0);
}

std::string TZelInterface::GetGsmInfo(int port, int& signal, int& bitErrorRate,
                                      std::string& provider, bool& automatic, int& band,
                                      bool bndDialect) {
    if (!InternalComOpen) {
        std::string text = OpenInternalCom(port, 0, 0);
        if (!text.empty()) return text;
    }
    signal = 0;
    bitErrorRate = 7;
    provider.clear();
    band = -1;
    AtAnswer answer;
    if (PauseAndPump(GsmSettleTime)) {
        PurgeInput();
        answer = ExchangeAt(*this, {"AT+CMEE=1;+CSQ", "GET SIGNAL STRENGTH send",
                                    kFirstSignalTimeout, kAnswerTimeout, "+CSQ:"});
    }
    if (answer.outcome == AtOutcome::Good) {
        const zel::SignalQuality quality = zel::ReadSignalQuality(answer.Line());
        signal = quality.percent;
        bitErrorRate = quality.bitErrorRate;
        answer = ExchangeAt(
            *this,
            {.text = "AT+COPS=3,0;+COPS?", .sendText = "GET PROVIDER send", .prefix = "+COPS: "});
    }
    if (answer.outcome == AtOutcome::Good) {
        const zel::OperatorState state = zel::ReadOperatorState(answer.Line());
        automatic = state.automatic;
        provider = state.name;
        const std::string_view prefix = bndDialect ? "#BND: " : "+WMBS: ";
        answer = ExchangeAt(*this, {.text = bndDialect ? "AT#BND?" : "AT+WMBS?",
                                    .sendText = "GET FREQ BAND send",
                                    .prefix = prefix,
                                    .firstWriteChecked = false});
        if (answer.outcome == AtOutcome::Good) {
            band = zel::ReadNumberAfter(answer.Line(), prefix);
            return {};
        }
    }
    CloseInternalCom();
    return FailureText(answer, "GET_GSM_INFO_FAILED");
}

std::string TZelInterface::GetProviders(std::vector<std::string>& names,
                                        std::vector<std::string>& codes, bool bndDialect) {
    names.clear();
    codes.clear();
    if (!InternalComOpen) return zel::Text("GET_PROVIDERS_FAILED");
    WriteText(*this, kReportErrors);  // its answer is not waited for
    if (!PauseAndPump(GsmCommandPause)) return zel::Text("GET_PROVIDERS_FAILED");
    const AtAnswer answer = ExchangeAt(
        *this, {"AT+COPS=?", "GET PROVIDERS send", kListTimeout, kListTimeout, "+COPS:"});
    if (answer.outcome != AtOutcome::Good) return FailureText(answer, "GET_PROVIDERS_FAILED");
    zel::ReadOperatorList(std::string_view(answer.text).substr(answer.at), bndDialect, names,
                          codes);
    return {};
}

std::string TZelInterface::SetProvider(const std::string& arguments, bool bndDialect) {
    if (!InternalComOpen || !OnlyOf(arguments, "0123456789,"))
        return zel::Text("SET_PROVIDER_FAILED");
    const AtAnswer answer =
        ExchangeAt(*this, {.text = "AT+COPS=" + arguments + (bndDialect ? "" : ";&W"),
                           .sendText = "SET PROVIDER send"});
    return answer.outcome == AtOutcome::Good ? std::string()
                                             : FailureText(answer, "SET_PROVIDER_FAILED");
}

std::string TZelInterface::GetFrequencyBands(std::string& bands) {
    if (!InternalComOpen) return zel::Text("GET_FREQ_BANDS_FAILED");
    WriteText(*this, kReportErrors);  // its answer is not waited for
    if (!PauseAndPump(GsmCommandPause)) return zel::Text("GET_FREQ_BANDS_FAILED");
    const AtAnswer answer = ExchangeAt(*this, {"AT+WMBS=?", "GET FREQUENCY BANDS send",
                                               kListTimeout, kListTimeout, "+WMBS:", true});
    if (answer.outcome == AtOutcome::ModemError) bands = answer.Line();
    if (answer.outcome != AtOutcome::Good) return FailureText(answer, "GET_FREQ_BANDS_FAILED");
    bands = zel::ReadBandList(answer.Line());
    return {};
}

std::string TZelInterface::SetFrequencyBand(const std::string& band, bool bndDialect) {
    if (!InternalComOpen || !OnlyOf(band, "0123456789")) return zel::Text("SET_FREQ_BAND_FAILED");
    const AtAnswer answer =
        ExchangeAt(*this, {.text = bndDialect ? "AT#BND=" + band : "AT+WMBS=" + band + ",1;&W",
                           .sendText = "SET FREQUENCY BAND send"});
    return answer.outcome == AtOutcome::Good ? std::string()
                                             : FailureText(answer, "SET_FREQ_BAND_FAILED");
}

std::string TZelInterface::GetGpsInfo(int port, double& latitude, double& longitude,
                                      int& satellites) {
    if (!InternalComOpen) {
        std::string text = OpenInternalCom(port, 0, 0);
        if (!text.empty()) return text;
    }
    latitude = 0.0;
    longitude = 0.0;
    satellites = 0;
    Log("GET GPS info");
    AnswerRetries = 0;
    RxCount = 0;
    constexpr std::string_view kGga = "$GPGGA";
    zel::SteadyTime windowEnd = GetClock().Now() + kGpsWindow;
    for (;;) {
        std::uint8_t byte = 0;
        const WaitResult result = ReadByte(byte, windowEnd);
        if (result == WaitResult::Ready) {
            if (byte == '$') RxCount = 0;
            if (RxCount >= kRxBufferSize) {
                LogText("Answer too long", Gathered(*this));
                break;
            }
            RxBuffer[static_cast<std::size_t>(RxCount++)] = byte;
            if (byte != '\r') continue;
            const std::string_view rx = Gathered(*this);
            const std::size_t at = rx.find(kGga);
            if (at == std::string_view::npos) continue;
            const std::string_view sentence = zel::LineAt(rx, at);
            // A corrupted sentence is no position: wait for the next one.
            if (!zel::NmeaChecksumHolds(sentence)) {
                LogText("Checksum error", sentence);
                continue;
            }
            LogText("Answer received", sentence);
            ParseGga(sentence, latitude, longitude, satellites);
            return {};
        }
        if (result != WaitResult::TimedOut) {
            if (result == WaitResult::LinkLost) Log("Connection lost");
            break;
        }
        LogText("Comport receive timeout", Gathered(*this));
        if (++AnswerRetries >= kMaxTries) break;
        windowEnd = GetClock().Now() + kGpsWindow;
    }
    CloseInternalCom();
    return zel::Text("GET_GPS_INFO_FAILED");
}
