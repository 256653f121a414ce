#include "app/logic/GsmGpsWatch.h"

#include <utility>

#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"

namespace zel {

namespace {

std::string LastErrorText() { return ConfigXml != nullptr ? ConfigXml->LastError : std::string(); }

bool HasTrait(bool FamilyTraits::*trait) {
    const FamilyTraits* traits = FamilyTraitsOf(ConfigXml->DeviceFamily);
    return traits != nullptr && traits->*trait;
}

}  // namespace

GsmSignalWatch::GsmSignalWatch(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer,
                               PollingHost host, GsmSignalShown shown)
    : host_(std::move(host)), shown_(std::move(shown)), worker_(period, std::move(timer)) {}

void GsmSignalWatch::Start() {
    bandErrorShown_ = false;
    providerErrorShown_ = false;
    worker_.Start([this] { host_.Step([this] { Step(); }); });
}

void GsmSignalWatch::ForgetLists() {
    bands_.clear();
    providers_.clear();
}

void GsmSignalWatch::Step() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (ConfigXml == nullptr || host_.Activity->Busy()) return;
    host_.Busy([this] { Read(); });
}

PollOutcome GsmSignalWatch::Poll(const std::function<bool()>& call, bool* errorShown) {
    return PollDevice(host_, worker_, call, LastErrorText, shown_.Error, errorShown);
}

bool GsmSignalWatch::Served() {
    host_.Pump(Millis::zero());
    return worker_.Running();
}

void GsmSignalWatch::Read() {
    if (!PauseWithPump(host_, ReadPause, &worker_)) return;
    // A selection came in during the pause: the modem is its own now.
    if (worker_.Paused()) return;
    int level = 0;
    int bitErrorClass = 7;
    std::string operatorName;
    bool automatic = false;
    int band = -1;
    const PollOutcome read = Poll(
        [&] { return ConfigXml->GetGsmInfo(level, bitErrorClass, operatorName, automatic, band); },
        nullptr);
    if (read == PollOutcome::Stopped) return;
    if (read == PollOutcome::Failed) {
        shown_.ReadingFailed();
        return;
    }
    shown_.Reading({SignalBar(level), QualityBar(bitErrorClass), operatorName,
                    BandName(ConfigXml->DeviceFamily, band)});
    if (!Served()) return;

    if (bands_.empty()) {
        if (HasTrait(&FamilyTraits::FixedGsmBands)) {
            bands_ = Family4Bands();
            shown_.Bands(bands_, -1);
        } else {
            std::string answer;
            const PollOutcome listed =
                Poll([&] { return ConfigXml->GetFrequencyBands(answer); }, &bandErrorShown_);
            if (listed == PollOutcome::Stopped) return;
            if (listed == PollOutcome::Failed) answer.clear();
            bands_ = BandsOfAnswer(answer);
            shown_.Bands(bands_, BandInUse(bands_, band));
        }
        if (!Served()) return;
    }

    // Only the automatic entry: the operators are asked for again.
    if (providers_.size() < 2) {
        providers_.clear();
        shown_.Providers(providers_, -1);
        if (!Served()) return;
        std::vector<std::string> names;
        std::vector<std::string> codes;
        const PollOutcome listed =
            Poll([&] { return ConfigXml->GetProviders(names, codes); }, &providerErrorShown_);
        if (listed == PollOutcome::Stopped) return;
        providers_ = ProviderEntries(Text("AUTOMATIC"), names, codes);
        shown_.Providers(providers_, ProviderInUse(providers_, automatic, operatorName));
    }
}

void GsmSignalWatch::SelectProvider(int row) {
    if (row < 0 || row >= static_cast<int>(providers_.size())) return;
    const std::string command = ProviderCommand(providers_, row);
    RunSelection([command] { return ConfigXml->SetProvider(command); });
}

void GsmSignalWatch::SelectBand(int row) {
    if (row < 0 || row >= static_cast<int>(bands_.size())) return;
    const std::string band = std::to_string(bands_[static_cast<std::size_t>(row)].Band);
    RunSelection([band] { return ConfigXml->SetFrequencyBand(band); });
}

void GsmSignalWatch::RunSelection(std::function<bool()> send) {
    // No step may talk to the modem meanwhile; one under way ends during the pause, and one
    // whose exchange outlasts it is waited for: the selection runs once it has returned.
    worker_.Pause();
    if (!PauseWithPump(host_, SelectPause, &worker_)) return;
    host_.WhenIdle([this, send = std::move(send)] { host_.Step([&] { SendSelection(send); }); });
}

void GsmSignalWatch::SendSelection(const std::function<bool()>& send) {
    // The page was left while the selection waited.
    if (!worker_.Running() || ConfigXml == nullptr) return;
    // A refused call leaves the document's text to the exchange that holds the link: the
    // reason is named here.
    const bool taken = ConfigXml->ExchangeRunning();
    bool ok = false;
    if (!taken) {
        host_.Busy([&] {
            DeviceBusy call(*host_.Activity);
            ok = send();
        });
    }
    // The page was left while the device answered.
    if (!worker_.Running()) return;
    if (!ok) shown_.Error(taken ? Text("DEVICE_EXCHANGE_BUSY") : ConfigXml->LastError);
    // The next step fills both lists anew.
    ForgetLists();
    shown_.Providers(providers_, -1);
    shown_.Bands(bands_, -1);
    worker_.Resume();
}

GpsWatch::GpsWatch(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer,
                   PollingHost host, GpsShown shown)
    : host_(std::move(host)), shown_(std::move(shown)), worker_(period, std::move(timer)) {}

bool GpsWatch::Readable(const TZelConfigXml& document) {
    const FamilyTraits* traits = FamilyTraitsOf(document.DeviceFamily);
    return traits == nullptr || !traits->GpsOnlyAsSensor || HasGpsSensor(document);
}

void GpsWatch::Start() {
    worker_.Start([this] { host_.Step([this] { Step(); }); });
}

void GpsWatch::Step() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (ConfigXml == nullptr || host_.Activity->Busy()) return;
    host_.Busy([this] { Read(); });
}

void GpsWatch::Read() {
    if (!PauseWithPump(host_, ReadPause, &worker_)) return;
    const int port = GpsReceiverPort(*ConfigXml);
    double latitude = 0;
    double longitude = 0;
    int satellites = 0;
    const PollOutcome read = PollDevice(
        host_, worker_,
        [&] { return ConfigXml->GetGpsInfo(port, latitude, longitude, satellites); },
        LastErrorText, shown_.Error);
    if (read == PollOutcome::Stopped) return;
    if (read == PollOutcome::Failed) {
        shown_.ReadingFailed();
        return;
    }
    shown_.Position(CoordinateText(latitude), CoordinateText(longitude),
                    std::to_string(satellites));
}

}  // namespace zel
