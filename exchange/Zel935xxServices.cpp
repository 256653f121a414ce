// The family 1 services besides the configuration: the actual values of the sensor and
// calculation outputs, the SD card's filling and the logged data of a time window.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/DownloadFiles.h"
#include "exchange/LoggedData.h"
#include "exchange/ZelConfig935xx.h"
#include "exchange/ZelConfigActualValues.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/TextLineReader.h"

namespace zel {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

// Blocks of the backup memory.
constexpr std::uint32_t kBackupBlocks = 7951;

// The "SDCARD" value of the document's "HARDWARE" group, empty when the group has none;
// nothing when the document has no "HARDWARE" parameters and so says nothing of a card.
std::optional<std::string> SdCardValue(const TZelConfigXml& document) {
    const TZelParameter* group = FindListItem(document.Parameters.get(), "HARDWARE");
    if (group == nullptr || FirstListItem(group->Parameters.get()) == nullptr) return std::nullopt;
    const TZelParameter* card = FindListItem(group->Parameters.get(), "SDCARD");
    return card != nullptr ? card->Value : std::string();
}

}  // namespace

bool ReadActualValues935xx(TZelConfigXml& document, TZel935XXInterface& link) {
    document.LastError = link.GetActualValues();
    if (!document.LastError.empty()) return false;
    std::vector<TZelInternalOutput*> outputs;
    const auto collect = [&outputs](TZelInternalOutput& output) { outputs.push_back(&output); };
    ForEachOutput(document.Sensors.get(), collect);
    ForEachOutput(document.Calculations.get(), collect);
    const auto values = ParseActualValues935xx(AnswerText(link.DataBuffer), outputs.size());
    if (!values) {
        link.Log("No actual values in answer");
        document.LastError = Text("ACTUAL_VALUES_GET_FAILED");
        return false;
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const ActualValue935xx& value = (*values)[i];
        // An answer short of this output leaves it as it was: no made-up 0.
        if (!value.Read) continue;
        outputs[i]->LogId = value.LogId;
        outputs[i]->Value = value.Value;
        outputs[i]->Status = value.Status;
        outputs[i]->ValueState = TZelInternalOutput::ReadState::Current;
    }
    return true;
}

bool GetSdCardFilling935xx(TZelConfigXml& document, TZel935XXInterface& link, int& percent,
                           int& size) {
    const std::optional<std::string> card = SdCardValue(document);
    // The filling takes the card type as the value's leading integer.
    const auto range = card ? SdCardRangeOf935xx(ReadLeadingInteger(*card)) : std::nullopt;
    if (!range) {
        document.LastError = Text("NO_SDCARD_AVAILABLE");
        return false;
    }
    // Only the data memory is searched, never the backup.
    std::string error;
    const std::optional<std::uint32_t> lastUsed =
        link.FindLastUsedRecord(error, 0, range->FirstProbe);
    document.LastError = error;
    if (!lastUsed) {
        if (document.LastError.empty()) document.LastError = Text("SDCARD_FILLING_GET_FAILED");
        return false;
    }
    const SdCardFilling filling = SdCardFillingOf935xx(*lastUsed, *range);
    percent = filling.Percent;
    size = filling.Size;
    return true;
}

bool DownloadData935xx(TZelConfigXml& document, TZel935XXInterface& link,
                       const std::string& fileName, sys_seconds start, sys_seconds end, int kind,
                       bool createCsv, bool fromBackup) {
    // Even the backup is refused when the configuration says nothing of a card.
    const std::optional<std::string> card = SdCardValue(document);
    std::optional<std::uint32_t> blocks;
    if (card) {
        if (fromBackup)
            blocks = kBackupBlocks;
        else if (const auto range = SdCardRangeOfText935xx(*card))
            blocks = range->FullBlocks;
    }
    if (!blocks) {
        document.LastError = Text("NO_SDCARD_AVAILABLE");
        return false;
    }
    // Checked before the device is asked: a download must not end on a file it cannot write.
    LoggedDataFile out(fileName);
    if (!out.IsOpen()) {
        document.LastError = UserFileError(fileName, out);
        return false;
    }

    // A record belongs to the window by its day alone, at either end.
    const sys_days startDay = floor<days>(start);
    const sys_days endDay = floor<days>(end);
    std::string error;
    const auto last = link.FindLastRecordByDate(error, 0, *blocks / 2, end, fromBackup);
    if (!last) {
        document.LastError = error;
        return false;
    }
    const std::uint32_t endBlock = std::min(*last, *blocks - 1);
    link.Log("End BLOCK found " + std::to_string(endBlock));
    const auto first =
        link.FindFirstRecordByDate(error, 0, (endBlock + 1) / 2, sys_seconds(startDay), fromBackup);
    if (!first) {
        document.LastError = error;
        return false;
    }
    const std::uint32_t startBlock = std::min(*first, endBlock);
    link.Log("Start BLOCK found " + std::to_string(startBlock));

    RemoveDataFile(document.DataFileName);
    document.LastError = link.DownloadData(startBlock, endBlock, fromBackup, document.DataFileName);
    if (!document.LastError.empty()) return false;
    switch (TrimRecordFile935xx(document.DataFileName, endDay)) {
        case TrimResult::Done:
            break;
        case TrimResult::Missing:
            document.LastError = Text("NO_DATA_AVAILABLE");
            return false;
        case TrimResult::Failed:
            document.LastError = DataFileError(document.DataFileName);
            return false;
    }

    TextLineReader in(document.DataFileName);
    if (!in.IsOpen()) {
        document.LastError = DataFileError(document.DataFileName);
        return false;
    }
    std::string line;
    bool more = false;
    while ((more = ReadDataRecord935xx(in, kind, line))) {
        const auto day = TZel935XXInterface::ParseRecordDate(line);
        if (day && *day >= startDay && *day <= endDay) break;
    }
    LogTableHeader header;
    if (more && createCsv) {
        document.LastError = link.GetTagList();
        if (!document.LastError.empty()) return false;
        header = LogTableHeader935xx(AnswerText(link.DataBuffer));
        out.Write(header.Text);
    }
    const auto formatRow = [&](const std::string& record) {
        return FormatCsvRow935xx(record, header.Codes);
    };
    for (; more; more = ReadDataRecord935xx(in, kind, line)) {
        // The trim never reaches the file's first line: a window that ends before the first
        // record must not bring that record along.
        const auto day = TZel935XXInterface::ParseRecordDate(line);
        if (day && *day > endDay) continue;
        if (!WriteRecord(out, line, createCsv, formatRow)) break;
    }
    document.LastError = FinishUserFile(out, in, document.DataFileName, fileName);
    return document.LastError.empty();
}

}  // namespace zel
