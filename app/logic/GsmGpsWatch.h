#pragma once
// The refreshing GSM signal page and GPS page over the document's open link (ConfigXml): each
// owns its worker, reads the device one period after the last reading ended, and reports what
// to show; the window only shows it. A step is skipped while another exchange runs (its waits
// pump events); a failed reading is shown and the page left.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/DevicePolling.h"
#include "app/logic/GsmGpsRules.h"
#include "app/logic/Metronome.h"

namespace zel {

// One reading of the signal page.
struct GsmReading {
    Bar Signal;
    Bar Quality;
    std::string Operator;
    std::string Band;  // the name of the band in use
};

// What the signal page is told.
struct GsmSignalShown {
    std::function<void(const GsmReading&)> Reading;
    // The lists; an empty one clears its list.
    std::function<void(const std::vector<BandEntry>&, int selected)> Bands;
    std::function<void(const std::vector<ProviderEntry>&, int selected)> Providers;
    // The device's text of a failure.
    std::function<void(const std::string&)> Error;
    // The reading failed (its text shown): the page is left.
    std::function<void()> ReadingFailed;
};

class GsmSignalWatch {
public:
    GsmSignalWatch(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer,
                   PollingHost host, GsmSignalShown shown);

    // The pause before a reading and the one before a selection goes out.
    Millis ReadPause{500};
    Millis SelectPause{1000};

    // A new visit of the page: a failing list query is shown once again; the steps start.
    void Start();
    void Stop() { worker_.Stop(); }
    // The page was cleared: the next step fills both lists.
    void ForgetLists();
    // One reading: signal, quality, operator and band; the band and operator lists when they
    // are empty.
    void Step();
    // The user chose entry `row` of the operator or band list: the worker paused, the choice
    // sent once the step under way has returned, its failure shown, the lists filled anew.
    void SelectProvider(int row);
    void SelectBand(int row);

    Metronome& Worker() { return worker_; }
    const Metronome& Worker() const { return worker_; }

private:
    void Read();
    void RunSelection(std::function<bool()> send);
    void SendSelection(const std::function<bool()>& send);
    PollOutcome Poll(const std::function<bool()>& call, bool* errorShown);
    bool Served();

    PollingHost host_;
    GsmSignalShown shown_;
    Metronome worker_;
    std::vector<BandEntry> bands_;
    std::vector<ProviderEntry> providers_;
    bool bandErrorShown_ = false;
    bool providerErrorShown_ = false;
};

// What the GPS page is told.
struct GpsShown {
    std::function<void(const std::string& latitude, const std::string& longitude,
                       const std::string& satellites)>
        Position;
    std::function<void(const std::string&)> Error;
    std::function<void()> ReadingFailed;
};

class GpsWatch {
public:
    GpsWatch(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer, PollingHost host,
             GpsShown shown);

    Millis ReadPause{500};

    // Whether the receiver can be read in the document's configuration: a family that reaches
    // it only as a sensor needs one configured.
    static bool Readable(const TZelConfigXml& document);

    void Start();
    void Stop() { worker_.Stop(); }
    // One reading of the receiver's position.
    void Step();

    Metronome& Worker() { return worker_; }
    const Metronome& Worker() const { return worker_; }

private:
    void Read();

    PollingHost host_;
    GpsShown shown_;
    Metronome worker_;
};

}  // namespace zel
