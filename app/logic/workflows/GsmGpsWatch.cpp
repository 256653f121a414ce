#include "app/logic/workflows/GsmGpsWatch.h"

#include <utility>

#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"

namespace zel {

GsmSignalWatch::GsmSignalWatch(const DocumentSlot& document, PollingHost& host,
                               GsmSignalListener& listener, std::unique_ptr<StepTimer> timer)
    : DeviceWatch(document, host, Period, std::move(timer)), listener_(listener) {}

void GsmSignalWatch::Start() {
    bandErrorShown_ = false;
    providerErrorShown_ = false;
    StartSteps([this] { UpdateGsmInfo(); });
}

void GsmSignalWatch::ForgetLists() {
    bands_.clear();
    providers_.clear();
}

void GsmSignalWatch::UpdateGsmInfo() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (Document() == nullptr || host_.Activity().Busy()) return;
    host_.Busy([this] { Read(); });
}

PollOutcome GsmSignalWatch::Poll(const TZelConfigXml& document, const std::function<bool()>& call,
                                 bool* errorShown) {
    return PollDevice(
        host_, worker_, call, [&document] { return document.LastError; },
        [this](const std::string& text) { listener_.Error(text); }, errorShown);
}

TZelConfigXml* GsmSignalWatch::Served() {
    host_.Pump(Millis::zero());
    return worker_.Running() ? Document() : nullptr;
}

void GsmSignalWatch::Read() {
    if (!PauseWithPump(host_, ReadPause, &worker_)) return;
    // A selection came in during the pause: the modem is its own now.
    if (worker_.Paused()) return;
    // Looked up again after every pause: the window served its events meanwhile.
    TZelConfigXml* document = Document();
    if (document == nullptr) return;
    int level = 0;
    int bitErrorClass = 7;
    std::string operatorName;
    bool automatic = false;
    int band = -1;
    const PollOutcome read = Poll(
        *document,
        [&] { return document->GetGsmInfo(level, bitErrorClass, operatorName, automatic, band); },
        nullptr);
    if (read == PollOutcome::Stopped) return;
    if (read == PollOutcome::Failed) {
        listener_.ReadingFailed();
        return;
    }
    listener_.Reading({SignalBar(level), QualityBar(bitErrorClass), operatorName,
                       BandName(document->DeviceFamily, band)});
    if ((document = Served()) == nullptr) return;

    if (bands_.empty()) {
        if (FamilyOffers(document->DeviceFamily, &FamilyTraits::FixedGsmBands)) {
            bands_ = Family4Bands();
            listener_.Bands(bands_, -1);
        } else {
            std::string answer;
            const PollOutcome listed = Poll(
                *document, [&] { return document->GetFrequencyBands(answer); }, &bandErrorShown_);
            if (listed == PollOutcome::Stopped) return;
            if (listed == PollOutcome::Failed) answer.clear();
            bands_ = BandsOfAnswer(answer);
            listener_.Bands(bands_, BandInUse(bands_, band));
        }
        if ((document = Served()) == nullptr) return;
    }

    // Only the automatic entry: the operators are asked for again.
    if (providers_.size() < 2) {
        providers_.clear();
        listener_.Providers(providers_, -1);
        if ((document = Served()) == nullptr) return;
        std::vector<std::string> names;
        std::vector<std::string> codes;
        const PollOutcome listed = Poll(
            *document, [&] { return document->GetProviders(names, codes); }, &providerErrorShown_);
        if (listed == PollOutcome::Stopped) return;
        providers_ = ProviderEntries(Text("AUTOMATIC"), names, codes);
        listener_.Providers(providers_, ProviderInUse(providers_, automatic, operatorName));
    }
}

void GsmSignalWatch::SelectProvider(int row) {
    if (row < 0 || row >= static_cast<int>(providers_.size())) return;
    const std::string command = ProviderCommand(providers_, row);
    RunSelection([command](TZelConfigXml& document) { return document.SetProvider(command); });
}

void GsmSignalWatch::SelectBand(int row) {
    if (row < 0 || row >= static_cast<int>(bands_.size())) return;
    const std::string band = std::to_string(bands_[static_cast<std::size_t>(row)].Band);
    RunSelection([band](TZelConfigXml& document) { return document.SetFrequencyBand(band); });
}

void GsmSignalWatch::RunSelection(std::function<bool(TZelConfigXml&)> send) {
    // No step may talk to the modem meanwhile; one under way ends during the pause, and one
    // whose exchange outlasts it is waited for: the selection runs once it has returned.
    worker_.Pause();
    if (!PauseWithPump(host_, SelectPause, &worker_)) return;
    host_.WhenIdle([this, send = std::move(send)] { host_.Step([&] { SendSelection(send); }); });
}

void GsmSignalWatch::SendSelection(const std::function<bool(TZelConfigXml&)>& send) {
    TZelConfigXml* document = Document();
    // The page was left while the selection waited.
    if (!worker_.Running() || document == nullptr) return;
    // A refused call leaves the document's text to the exchange that holds the link: the
    // reason is named here.
    const bool taken = document->ExchangeRunning();
    bool ok = false;
    if (!taken) CallDevice(host_, [&] { ok = send(*document); });
    // The page was left while the device answered.
    if (!worker_.Running()) return;
    if (!ok) listener_.Error(taken ? Text("DEVICE_EXCHANGE_BUSY") : document->LastError);
    // The next step fills both lists anew.
    ForgetLists();
    listener_.Providers(providers_, -1);
    listener_.Bands(bands_, -1);
    worker_.Resume();
}

void GsmSignalWatch::Close(std::function<void()> then) {
    // A step under way ends first; the link stays open for the GSM menu.
    StopThen([this, then = std::move(then)] {
        // The cancel was meant for that step only: the menu goes on with the link, as an
        // operation of its own.
        host_.StartOperation();
        CloseInternalPort();
        then();
    });
}

GpsWatch::GpsWatch(const DocumentSlot& document, PollingHost& host, GpsListener& listener,
                   std::unique_ptr<StepTimer> timer)
    : DeviceWatch(document, host, Period, std::move(timer)), listener_(listener) {}

bool GpsWatch::Readable(const TZelConfigXml& document) {
    const FamilyTraits* traits = FamilyTraitsOf(document.DeviceFamily);
    return traits == nullptr || !traits->GpsOnlyAsSensor || HasGpsSensor(document);
}

void GpsWatch::Start() {
    StartSteps([this] { UpdateGpsInfo(); });
}

void GpsWatch::UpdateGpsInfo() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (Document() == nullptr || host_.Activity().Busy()) return;
    host_.Busy([this] { Read(); });
}

void GpsWatch::Read() {
    if (!PauseWithPump(host_, ReadPause, &worker_)) return;
    // Looked up after the pause: the window served its events meanwhile.
    TZelConfigXml* document = Document();
    if (document == nullptr) return;
    const int port = GpsReceiverPort(*document);
    double latitude = 0;
    double longitude = 0;
    int satellites = 0;
    const PollOutcome read = PollDevice(
        host_, worker_, [&] { return document->GetGpsInfo(port, latitude, longitude, satellites); },
        [document] { return document->LastError; },
        [this](const std::string& text) { listener_.Error(text); });
    if (read == PollOutcome::Stopped) return;
    if (read == PollOutcome::Failed) {
        listener_.ReadingFailed();
        return;
    }
    listener_.Position(CoordinateText(latitude), CoordinateText(longitude),
                       std::to_string(satellites));
}

}  // namespace zel
