#pragma once
// The refreshing GSM signal page and GPS page over the document's open link: each owns its
// worker, reads the device one period after the last reading ended, and reports what to show;
// the window only shows it. A step is skipped while another exchange runs (its waits pump
// events); a failed reading is shown and the page left.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/rules/GsmGpsRules.h"
#include "app/logic/workflows/DevicePolling.h"

namespace zel {

// One reading of the signal page.
struct GsmReading {
    Bar Signal;
    Bar Quality;
    std::string Operator;
    std::string Band;  // the name of the band in use
};

// What the signal page is told.
class GsmSignalListener {
public:
    virtual ~GsmSignalListener() = default;
    virtual void Reading(const GsmReading& reading) = 0;
    // The lists; an empty one clears its list.
    virtual void Bands(const std::vector<BandEntry>& bands, int selected) = 0;
    virtual void Providers(const std::vector<ProviderEntry>& providers, int selected) = 0;
    // The device's text of a failure.
    virtual void Error(const std::string& text) = 0;
    // The reading failed (its text shown): the page is left.
    virtual void ReadingFailed() = 0;
};

class GsmSignalWatch final : public DeviceWatch {
public:
    static constexpr std::chrono::milliseconds Period{2500};

    GsmSignalWatch(const DocumentSlot& document, PollingHost& host, GsmSignalListener& listener,
                   std::unique_ptr<StepTimer> timer);

    // The pause before a reading and the one before a selection goes out.
    Millis ReadPause{500};
    Millis SelectPause{1000};

    // A new visit of the page: a failing list query is shown once again; the steps start.
    void Start();
    // The page was cleared: the next step fills both lists.
    void ForgetLists();
    // One reading: signal, quality, operator and band; the band and operator lists when they
    // are empty.
    void UpdateGsmInfo();
    // The user chose entry `row` of the operator or band list: the worker paused, the choice
    // sent once the step under way has returned, its failure shown, the lists filled anew.
    void SelectProvider(int row);
    void SelectBand(int row);
    // Back to the GSM menu: the worker stops and a step under way is cancelled; once it has
    // returned, the menu starts as an operation of its own (the host's StartOperation), the
    // modem's internal port is closed (the link stays open for the menu) and `then` runs.
    void Close(std::function<void()> then);

private:
    void Read();
    void RunSelection(std::function<bool(TZelConfigXml&)> send);
    void SendSelection(const std::function<bool(TZelConfigXml&)>& send);
    PollOutcome Poll(const TZelConfigXml& document, const std::function<bool()>& call,
                     bool* errorShown);
    // Serves the window's events; the document to go on with, null when the worker was
    // stopped meanwhile.
    TZelConfigXml* Served();

    GsmSignalListener& listener_;
    std::vector<BandEntry> bands_;
    std::vector<ProviderEntry> providers_;
    bool bandErrorShown_ = false;
    bool providerErrorShown_ = false;
};

// What the GPS page is told.
class GpsListener {
public:
    virtual ~GpsListener() = default;
    virtual void Position(const std::string& latitude, const std::string& longitude,
                          const std::string& satellites) = 0;
    virtual void Error(const std::string& text) = 0;
    // The reading failed (its text shown): the page is left.
    virtual void ReadingFailed() = 0;
};

class GpsWatch final : public DeviceWatch {
public:
    static constexpr std::chrono::milliseconds Period{2500};

    GpsWatch(const DocumentSlot& document, PollingHost& host, GpsListener& listener,
             std::unique_ptr<StepTimer> timer);

    Millis ReadPause{500};

    // Whether the receiver can be read in the document's configuration: a family that reaches
    // it only as a sensor needs one configured.
    static bool Readable(const TZelConfigXml& document);

    void Start();
    // One reading of the receiver's position.
    void UpdateGpsInfo();

private:
    void Read();

    GpsListener& listener_;
};

}  // namespace zel
