#pragma once
// The rules of the alarm dialog (TAlarmForm) without Qt: the alarm that watches one tag,
// found or created as the dialog opens, which of its boxes and edits the device family shows
// and lets the user change, and OK.
//
//     zel::AlarmEditor editor(context, sensor, true, output, {loggingAvailable, smsAllowed});
//     ... the form shows editor.Boxes and editor.Edits and writes the user's ticks and texts back
//     zel::AcceptResult ok = editor.Accept();
//
// Opening already changes the document: an alarm (and the alarms list) made for a tag that
// had none, and the battery-voltage alarm renumbered "0" and moved to the front; the caller's
// snapshot undoes that on Cancel. The editor borrows the document, its device mask and the
// catalogue (its context), the item and the output.

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ControlState.h"
#include "model/CheckContext.h"

class TZelAlarm;
class TZelInternalOutput;
class TZelXmlNode;

namespace zel {

// What the window knows that the alarm's rules depend on.
struct AlarmConditions {
    bool LoggingAvailable = true;  // the configuration stores logged data
    bool SmsAllowed = false;       // the window's alarm-handling step is open
};

class AlarmEditor {
public:
    // The check boxes, each setting one bit of the alarm's modes.
    enum Box {
        PulsLowLow,
        PulsLow,
        PulsHigh,
        PulsHighHigh,
        Log,
        Sms,
        Fast,
        LogQ,
        Boundary,
        Digital,
        BoxCount
    };
    // The edits, each under its label.
    enum Edit { LowLow, Low, High, HighHigh, Delay, Hysteresis, EditCount };

    struct BoxView {
        std::int32_t Bit = 0;
        std::string CaptionKey;
        ControlState State;
        bool Checked = false;  // the form writes the user's tick back here
    };
    struct EditView {
        std::string CaptionKey;
        ControlState State;  // the label follows it
        std::string Text;    // the form writes the user's text back here
    };

    // `item`: the sensor (`isSensor`) or calculation of the context's document that owns
    // `output`. The alarm is checked against the context's mask and catalogue.
    AlarmEditor(EditContext context, TZelXmlNode& item, bool isSensor, TZelInternalOutput& output,
                AlarmConditions conditions);

    std::array<BoxView, BoxCount> Boxes;
    std::array<EditView, EditCount> Edits;

    // The alarm edited; not after Removed().
    const TZelAlarm& Alarm() const { return *alarm_; }
    const std::string& Reference() const { return reference_; }

    // OK: the edits and ticks written into the alarm. No bit ticked (the fast bit alone counts
    // as none): the alarm is removed and Removed() turns true. Otherwise the alarm is checked
    // (a failure keeps the values written) and, with SMS ticked, the document is given its
    // "alarm" data output when it has none and the device mask defines one.
    AcceptResult Accept();
    bool Removed() const { return removed_; }

private:
    void FindOrMakeAlarm();
    void MarkBatteryAlarm(TZelXmlNode& item, const TZelInternalOutput& output);

    EditContext context_;
    std::string reference_;
    TZelAlarm* alarm_ = nullptr;
    bool removed_ = false;
};

}  // namespace zel
