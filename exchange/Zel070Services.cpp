// The family 4 services besides the configuration: the actual values of the sensor outputs,
// the SD card's filling and the logged data of a time window.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "exchange/DownloadFiles.h"
#include "exchange/LoggedData.h"
#include "exchange/ZelConfig070.h"
#include "exchange/ZelConfigActualValues.h"
#include "link/Zel070Interface.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/TextLineReader.h"

namespace zel {

using std::chrono::sys_seconds;

bool ReadActualValues070(TZelConfigXml& document, TZel070Interface& link) {
    // The answer names sensor outputs only: without sensors there is nothing to ask for.
    if (!document.Sensors || !document.Sensors->Child) {
        document.LastError = Text("ACTUAL_VALUES_NO_SENSORS");
        return false;
    }
    document.LastError = link.GetActualValues();
    if (!document.LastError.empty()) return false;
    const auto pairs = ParseActualValues070(AnswerText(link.DataBuffer));
    if (!pairs) {
        link.Log("No actual values in answer");
        document.LastError = Text("ACTUAL_VALUES_GET_FAILED");
        return false;
    }
    for (const CodedValue070& pair : *pairs) {
        if (!pair.Read) continue;
        TZelInternalOutput* found = nullptr;
        ForEachOutput(document.Sensors.get(), [&](TZelInternalOutput& output) {
            if (found == nullptr && output.Code == pair.Code) found = &output;
        });
        if (found == nullptr) continue;
        found->Value = pair.Value;
        found->LogId = 0;
        found->Status = pair.Status;
        found->ValueState = TZelInternalOutput::ReadState::Current;
    }
    return true;
}

bool GetSdCardFilling070(TZelConfigXml& document, TZel070Interface& link, int& percent, int& size) {
    document.LastError = link.GetSdCardFilling();
    if (!document.LastError.empty()) return false;
    const SdCardFilling filling =
        SdCardFillingOf070(std::span<const std::uint8_t>(link.DataBuffer).first<8>());
    percent = filling.Percent;
    size = filling.Size;
    return true;
}

bool DownloadData070(TZelConfigXml& document, TZel070Interface& link, const LogColumns070& columns,
                     const std::string& fileName, sys_seconds start, sys_seconds end, int kind,
                     bool createCsv) {
    LoggedDataFile out(fileName);
    if (!out.IsOpen()) {
        document.LastError = UserFileError(fileName, out);
        return false;
    }
    LogTableHeader header;
    if (createCsv) {
        // The columns are those of the image this connection read or wrote: any other image
        // could name other tags than the records carry.
        if (columns.empty()) {
            link.Log("No configuration read on this connection to name the columns");
            document.LastError = Text("DATA_GET_FAILED");
            return false;
        }
        header = LogTableHeader070(columns);
        out.Write(header.Text);
    }

    RemoveDataFile(document.DataFileName);
    // The device keeps its own calendar time, the one the window is given in.
    document.LastError = link.DownloadData(std::chrono::local_seconds(start.time_since_epoch()),
                                           std::chrono::local_seconds(end.time_since_epoch()),
                                           document.DataFileName);
    if (!document.LastError.empty()) return false;
    TextLineReader in(document.DataFileName);
    if (!in.IsOpen()) {
        document.LastError = Text("NO_DATA_AVAILABLE");
        return false;
    }
    const auto formatRow = [&](const std::string& record) {
        return FormatCsvRow070(record, header.Codes);
    };
    std::string line;
    while (ReadDataRecord070(in, kind, line))
        if (!WriteRecord(out, line, createCsv, formatRow)) break;
    document.LastError = FinishUserFile(out, in, document.DataFileName, fileName);
    return document.LastError.empty();
}

}  // namespace zel
