// Reading and writing a family 1 configuration image under the device-mask check: the fixed
// sections, then the item tables, each step logged.

#include "exchange/Zel935xxConfigReadWrite.h"

#include <span>

#include "exchange/Zel935xxItemSections.h"
#include "exchange/Zel935xxSystemSections.h"
#include "exchange/ZelConfig935xx.h"
#include "link/Zel935xxInterface.h"
#include "model/DocumentDeviceMask.h"
#include "model/FamilyTraits.h"
#include "model/WorkingDocument.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "platform/MessageText.h"

namespace zel {

bool ReadConfiguration935xx(TZelConfigXml& document, const TZelProgramXml* catalogue,
                            TZel935XXInterface& link) {
    const WorkingDocumentScope working(document);
    // Without a mask for this document in the catalogue, nothing is read and the error asks for a
    // firmware or program upgrade.
    const TZelDeviceMask* mask = DeviceMaskOf(catalogue, document);
    if (mask == nullptr) {
        document.LastError =
            Text("DEVICE_CONFIGURATION_VERSION_ERROR") + "\n" + Text("UPGRADE_FIRMWARE_OR_PROGRAM");
        return false;
    }
    // GetSysConfig returns error text, and empty text means the image arrived.
    document.LastError = link.GetSysConfig();
    if (!document.LastError.empty()) return false;
    const TZel935xxImageLayout layout = ImageLayout935xx(document);
    // Only a whole image is decoded: the rest of the buffer holds stale bytes.
    if (layout.ImageSize == 0 || link.GetImageBytesReceived() < layout.ImageSize ||
        layout.ImageSize > link.DataBuffer.size()) {
        link.LogText("Configuration image too short",
                     std::to_string(link.GetImageBytesReceived()) + " of " +
                         std::to_string(layout.ImageSize) + " bytes");
        document.LastError = Text("SYS_CONFIG_GET_FAILED");
        return false;
    }
    // Fixed sections are read before any item table.
    if (!ReadSystemSections935xx(document, link)) return false;

    // Item tables see only the image's bytes, so no reader can reach past the image's end.
    const auto image = std::span<const std::uint8_t>(link.DataBuffer).first(layout.ImageSize);
    const ItemContext935xx context{layout, *mask};
    // Sensors, calculations and actuators are read before the driver parameters, because
    // ReadDriverParameters935xx can attach a parameter only to an owner already in the document.
    ReadSensors935xx(document, image, context);
    link.Log("SENSOR data processed");
    ReadCalculations935xx(document, image, context);
    link.Log("CALCULATION data processed");
    ReadActuators935xx(document, image, context);
    link.Log("ACTUATOR data processed");
    ReadAlarms935xx(document, image, context);
    link.Log("ALARM data processed");
    ReadDriverParameters935xx(document, image, context);
    link.Log("CONFIG data processed");
    // Only a fully finished read clears the error text.
    document.LastError.clear();
    return true;
}

bool WriteConfiguration935xx(TZelConfigXml& document, const TZelProgramXml* catalogue,
                             TZel935XXInterface& link, bool& transferStarted) {
    transferStarted = false;
    const WorkingDocumentScope working(document);
    // Stays the result whenever the write stops before anything is sent.
    document.LastError = Text("SYS_CONFIG_UPDATE_FAILED");
    const TZelDeviceMask* mask = DeviceMaskOf(catalogue, document);
    if (mask == nullptr) return false;
    // The write is refused when the document has no parameters or its parameter list has no first
    // item.
    if (!document.Parameters || document.Parameters->First() == nullptr) return false;

    const TZel935xxImageLayout layout = ImageLayout935xx(document);
    const ItemContext935xx context{layout, *mask};
    if (layout.ImageSize == 0 || layout.ImageSize > link.DataBuffer.size()) return false;
    // A document the model cannot hold is refused whole: the device must never receive a
    // configuration with items left out or references pointing elsewhere.
    if (const std::string why = Check935xx(document, context); !why.empty()) {
        link.LogText("Configuration does not fit the device", why);
        return false;
    }

    // Fixed sections go into the buffer before the item tables are written over the same buffer.
    if (!WriteSystemSections935xx(document, link, TerminalCatalogueOf935xx(mask))) return false;
    const std::span<std::uint8_t> image(link.DataBuffer);
    // The state passes the sensor output count from WriteSensors935xx to the calculation and
    // actuator writers, so this order of calls is required; WriteAlarms935xx also needs the counts
    // left in the header by the earlier steps.
    ItemWriteState935xx state;
    if (!WriteSensors935xx(document, image, context, state)) return false;
    link.Log("SENSOR data assembled");
    if (!WriteCalculations935xx(document, image, context, state)) return false;
    link.Log("CALCULATION data assembled");
    if (!WriteActuators935xx(document, image, context, state)) return false;
    link.Log("ACTUATOR data assembled");
    if (!WriteAlarms935xx(document, image, context)) return false;
    link.Log("ALARM data assembled");
    link.Log("CONFIG data assembled");

    // If DeviceChangeStarts fails, nothing is sent and LastError keeps the update-failed text.
    if (!document.DeviceChangeStarts()) return false;
    // This is set before sending, so a failure inside UpdateSysConfig still reports that the
    // transfer began.
    transferStarted = true;
    document.LastError = link.UpdateSysConfig(
        layout.ImageSize,
        zel::ModelOffers(document.DeviceType, &zel::ModelTraits::ResetWithAcknowledgement));
    return document.LastError.empty();
}

}  // namespace zel
