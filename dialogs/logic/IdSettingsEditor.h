#pragma once
// The rules of the ID-settings dialog (TIDSettingsForm) without Qt: the identification of one
// tag (name, code, unit, output id, decimals, factor and offset or boundaries where the family
// has them), the rates of its sensor or averaging calculation, and whether it is logged.
//
//     zel::IdSettingsEditor editor(context, sensor, true, output, loggingAvailable);
//     ... the form shows the fields and writes the user's texts and choices back
//     zel::AcceptResult ok = editor.Accept();
//
// Logging is membership of the tag in the document's "log" data output. Opening makes the tag
// a member (the data output made when needed); OK takes it out again unless Logged is set,
// and removes a "log" data output left without inputs. The caller's snapshot undoes what
// opening did on Cancel. The editor borrows the document, its device mask and the catalogue (its
// context), the item and the output.

#include <string>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ControlState.h"
#include "dialogs/logic/RateEditor.h"
#include "model/CheckContext.h"

class TZelActuator;
class TZelInternalInput;
class TZelInternalOutput;
class TZelXmlNode;

namespace zel {

class IdSettingsEditor {
public:
    // `item`: the sensor (`isSensor`) or calculation of the context's document that owns
    // `output`.
    IdSettingsEditor(EditContext context, TZelXmlNode& item, bool isSensor,
                     TZelInternalOutput& output, bool loggingAvailable);

    // Identification; the texts cut to their device fields (sizes in bytes, 0: no limit).
    std::string TagName;
    std::string Code;
    std::string Unit;
    std::string Identifier;  // one character
    std::string Decimals;
    int TagNameSize = 0;
    int CodeSize = 0;
    int UnitSize = 0;
    // The device repeats the texts in its answers: they refuse '>' and "Error" as typed.
    bool TextsRepeated = false;
    bool IdentifierShown = true;  // not on family 4

    // Rates. Family 2 types the normal rate in seconds (NormalRateText) instead of choosing
    // it, and has no alarm rate; an averaging calculation has only its calculation interval
    // (caption "CALCULATION_RATE"); other calculations show their rates without editing them.
    RateEditor NormalRate;
    RateEditor AlarmRate;
    std::string NormalRateText;
    bool NormalRateTyped = false;
    bool AlarmRateShown = true;
    bool RatesEditable = true;
    std::string NormalRateCaptionKey = "NORMAL_SAMPLE_RATE";

    // Family 2: the measurement boundaries; family 4 from version 1.8: factor and offset.
    bool BoundariesShown = false;
    std::string LowBoundary;
    std::string HighBoundary;
    bool FactorShown = false;
    std::string Factor;
    std::string Offset;

    // The log box: shown where the configuration logs and the family is not 2.
    bool LogShown = true;
    bool Logged = false;

    // The attributes button: the output has parameters and its definitions are known.
    bool AttributesShown = false;
    TZelXmlNode* OutputDefinitions() const { return outputDefinitions_; }
    TZelInternalOutput& Output() const { return output_; }
    // What the attributes dialog checks the output's parameters against besides their
    // definitions.
    CheckContext Context() const { return context_; }

    // OK: the typed numbers read (one that is refused names its field and leaves the tag as
    // it was); the output's texts and numbers written and checked; then the rates, refused
    // with a message while one is missing (a list then loses its choice); then the item
    // checked with this output alone; then the log membership.
    AcceptResult Accept();

private:
    void JoinLog();
    void LeaveLog();
    void RaiseLogRates(double normal, double alarm);

    EditContext context_;
    TZelXmlNode& item_;
    bool isSensor_;
    TZelInternalOutput& output_;
    TZelXmlNode* outputDefinitions_ = nullptr;
    std::string driverId_;
    std::string reference_;
    TZelActuator* logOutput_ = nullptr;
    TZelInternalInput* logInput_ = nullptr;
};

}  // namespace zel
