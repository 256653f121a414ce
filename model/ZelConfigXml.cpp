/*
 * Implements the configuration document: reading and writing its root attributes and six item
 * lists, loading and saving files, and keeping numbered snapshot files in a private temporary
 * folder. A load parses into a scratch document and checks the read-too-deep flag, then the device
 * type and version against the fallback catalogue. Only after that does it move the content in
 * with TakeContent and apply the device family through SetDeviceType. Each snapshot save records
 * its failure per slot, so a later load of that slot reports the save's reason.
 */
#include "model/ZelConfigXml.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelAttributeTable.h"
#include "model/ZelCalculations.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/PrivateTempDir.h"
#include "platform/Text.h"
#include "platform/XmlHelpers.h"

namespace {

// Device types of old files, named by their numeric type code.
std::string ModernDeviceType(const std::string& type) {
    if (type == "93547") return "ZEL520";
    if (type == "93553") return "ZEL93II";
    if (type == "93559") return "ZEL93III";
    // Any other type, a current key included, passes through unchanged.
    return type;
}

// "major" and "minor" are always written.
const zel::ItemAttribute<TZelConfigXml> kRootAttributes[] = {
    {"id", &TZelConfigXml::Id},
    {"name", zel::NodeName{}},
    {"devicetype", &TZelConfigXml::DeviceType},
    {"major", &TZelConfigXml::Major},
    {"minor", &TZelConfigXml::Minor},
};

template <class List>
void WriteList(const std::unique_ptr<List>& list, zel::XmlDocument& document, zel::XmlNode parent) {
    // A null list writes nothing; otherwise WriteChain writes the list and any list objects
    // chained after it under parent.
    if (list) TZelXmlNode::WriteChain(list.get(), document, parent);
}

// The snapshot an index selects: 1 to 4, else 0.
std::size_t SnapshotSlot(int index) {
    // With SnapshotCount 5, index 3 selects slot 3, while 5, 0 and -1 all select slot 0.
    return static_cast<std::size_t>(index >= 1 && index < TZelConfigXml::SnapshotCount ? index : 0);
}

}  // namespace

TZelConfigXml::TZelConfigXml(std::string tag) : TZelXmlNode(std::move(tag)) {
    // Names only: the files appear when a snapshot is written, in the private folder.
    for (std::string& name : TempFileNames) name = zel::PrivateTempDir::UniqueName("zel", ".xml");
    // SaveToTempFile treats an empty snapshot name as a missing private folder.
    DataFileName = zel::PrivateTempDir::UniqueName("zel", ".txt");
}

TZelConfigXml::TZelConfigXml(ScratchTag /*scratch*/, std::string tag)
    : TZelXmlNode(std::move(tag)), ownsFiles_(false) {}

TZelConfigXml::~TZelConfigXml() {
    ClearLists();
    CloseInterface();
    if (ownsFiles_) {
        std::error_code ignored;
        // The error_code overloads keep a never-written or already-removed file from throwing out
        // of the destructor.
        for (const std::string& name : TempFileNames) std::filesystem::remove(name, ignored);
        std::filesystem::remove(DataFileName, ignored);
    }
    // The globals never point at a destroyed document.
    zel::ForgetDocument(*this);
}

void TZelConfigXml::Read(const zel::XmlNode& element) {
    // Old lists are destroyed first, so an old and a new list of one kind never exist at the same
    // time.
    ClearLists();
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelParameters>(element);
    Hardware = zel::ReadChain<TZelHardware>(element);
    Sensors = zel::ReadChain<TZelSensors>(element);
    Calculations = zel::ReadChain<TZelCalculations>(element);
    Actuators = zel::ReadChain<TZelActuators>(element);
    Alarms = zel::ReadChain<TZelAlarms>(element);
}

zel::XmlNode TZelConfigXml::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    // The items write what this document's family keeps, whatever document is current.
    const zel::WorkingDocumentScope working(*this);
    zel::XmlNode root = TZelXmlNode::Write(document, parent);
    // Without a root the lists are not written, and the null node tells SaveToFile to fail.
    if (!root) return root;
    WriteList(Parameters, document, root);
    WriteList(Hardware, document, root);
    WriteList(Sensors, document, root);
    WriteList(Calculations, document, root);
    WriteList(Actuators, document, root);
    WriteList(Alarms, document, root);
    return root;
}

void TZelConfigXml::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kRootAttributes, *this, element);
}

bool TZelConfigXml::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kRootAttributes, *this, element);
}

bool TZelConfigXml::InvalidFile(const std::string& path) {
    // Always returns false, so callers can return its result directly.
    LastError = zel::FormatText(zel::Text("INVALID_XML_FILE"), {path, Tag});
    return false;
}

void TZelConfigXml::ClearLists() {
    Parameters.reset();
    Hardware.reset();
    Sensors.reset();
    Calculations.reset();
    Actuators.reset();
    Alarms.reset();
}

// Family and text-size limits are not moved; LoadFromFile sets them afterwards through
// SetDeviceType. The moved-from lists of other become null.
void TZelConfigXml::TakeContent(TZelConfigXml& other) {
    Id = std::move(other.Id);
    Name = std::move(other.Name);
    DeviceType = std::move(other.DeviceType);
    Major = other.Major;
    Minor = other.Minor;
    Parameters = std::move(other.Parameters);
    Hardware = std::move(other.Hardware);
    Sensors = std::move(other.Sensors);
    Calculations = std::move(other.Calculations);
    Actuators = std::move(other.Actuators);
    Alarms = std::move(other.Alarms);
}

bool TZelConfigXml::LoadFromFile(const std::string& path) {
    if (path.empty()) return InvalidFile(path);
    try {
        zel::XmlDocument document;
        document.Load(path);  // a failed load shows as a missing root
        if (std::string tooLarge = zel::TooLargeText(document, path, zel::Text("FILE_TOO_LARGE"));
            !tooLarge.empty()) {
            LastError = std::move(tooLarge);
            return false;
        }
        std::vector<zel::XmlNode> roots = document.GetElementsByTagName(Tag);
        // Only the first element with this document's tag is read; none means the file is not this
        // kind.
        if (roots.empty()) return InvalidFile(path);

        // Everything is read into a scratch document first, so that a refused file leaves
        // this one exactly as it was.
        TZelConfigXml scratch(ScratchTag{}, Tag);
        // This first call discards a flag left by an earlier read, so the check after Read sees
        // only this one.
        TZelXmlNode::TakeReadTooDeep();
        scratch.Read(roots.front());
        if (TZelXmlNode::TakeReadTooDeep()) return InvalidFile(path);
        // Old numeric codes become keys before the catalogue checks, so a file typed 93547 is
        // checked and kept as ZEL520.
        scratch.DeviceType = ModernDeviceType(scratch.DeviceType);

        // A type no mask names, or one without a family (which would leave the document with
        // a stale family), is said to be unknown; a known type is refused by its version.
        const TZelProgramXml* catalogue = zel::FallbackCatalogue();
        if (catalogue != nullptr && (!CatalogueKnows(*catalogue, scratch.DeviceType) ||
                                     zel::DeviceFamilyOf(scratch.DeviceType) == zel::kNoFamily)) {
            LastError =
                zel::FormatText(zel::Text("FILE_DEVICE_TYPE_UNKNOWN"), {path, scratch.DeviceType});
            return false;
        }
        // Without a catalogue the type check above is skipped, but this version check refuses
        // every file.
        if (catalogue == nullptr ||
            !CatalogueAccepts(*catalogue, scratch.DeviceType, scratch.Major, scratch.Minor)) {
            LastError = zel::FormatText(zel::Text("FILE_CONFIGURATION_VERSION_ERROR"), {path});
            return false;
        }
        // Only here does this document change; Snapshot3Device is reset because the content now
        // comes from a file.
        TakeContent(scratch);
        SetDeviceType(DeviceType, Major, Minor);
        Snapshot3Device.reset();
        return true;
    } catch (const std::exception& error) {
        // An exception anywhere in the load becomes LastError and the result false.
        LastError = error.what();
        return false;
    }
}

bool TZelConfigXml::SaveToFile(const std::string& path) {
    if (path.empty()) return InvalidFile(path);
    try {
        zel::XmlDocument document;
        // The whole document is written under the node of a fresh XML document, then saved in one
        // step.
        zel::XmlNode root = Write(document, document.DocumentNode());
        if (!root) return InvalidFile(path);
        std::string why;
        if (!document.Save(path, &why)) {
            LastError =
                zel::WithReason(zel::FormatText(zel::Text("WRITE_XML_FAILED"), {Tag, path}), why);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        LastError = error.what();
        return false;
    }
}

const std::string& TZelConfigXml::TempFileName(int index) const {
    return TempFileNames[SnapshotSlot(index)];
}

bool TZelConfigXml::LoadFromTempFile(int index) {
    // What was never saved cannot be loaded: the save's reason says why, not the load's.
    if (const std::string& failure = snapshotFailures_[SnapshotSlot(index)]; !failure.empty()) {
        LastError = failure;
        return false;
    }
    // Undo and the write's holding copy replace the document, never snapshot 3.
    const std::optional<zel::DeviceIdentity> device = Snapshot3Device;
    const bool loaded = LoadFromFile(TempFileName(index));
    // LoadFromFile resets Snapshot3Device on success, so the value is taken before and restored
    // after, whether or not the load succeeded.
    Snapshot3Device = device;
    return loaded;
}

bool TZelConfigXml::SaveToTempFile(int index) {
    // Reset before the save, so even a failed save of snapshot 3 leaves no recorded device.
    if (index == 3) Snapshot3Device.reset();
    std::string& failure = snapshotFailures_[SnapshotSlot(index)];
    const std::string& name = TempFileName(index);
    // Without a private temporary folder the snapshot has no name: the folder's reason says why.
    std::string noFolder = name.empty() ? zel::PrivateTempDir::Failure() : std::string();
    const bool saved = noFolder.empty() && SaveToFile(name);
    if (!noFolder.empty()) LastError = std::move(noFolder);
    // A success clears the slot's failure; a failure stores LastError there. For example, after a
    // failed save of slot 2, LoadFromTempFile(2) fails with the same text until SaveToTempFile(2)
    // succeeds.
    failure = saved ? std::string() : LastError;
    return saved;
}

bool TZelConfigXml::KeepDeviceSnapshot() {
    if (SaveToTempFile(3)) return true;
    // The caller's read or write does not fail on this; the reason stays in slot 3's recorded
    // failure.
    LastError.clear();
    return false;
}

bool TZelConfigXml::MatchesDeviceMask(const std::string& type, int major, int minor,
                                      int minormax) const {
    return zel::DeviceMaskAccepts(DeviceType, Major, Minor, type, major, minor, minormax);
}

bool TZelConfigXml::SetDeviceType(const std::string& type, int major, int minor) {
    // Type and version are stored before the family lookup, so an unknown type still changes them
    // while family and limits keep their old values.
    DeviceType = type;
    Major = major;
    Minor = minor;
    const zel::FamilyTraits* family = zel::FamilyTraitsOf(zel::DeviceFamilyOf(type));
    if (family == nullptr) return false;
    DeviceFamily = family->Family;
    const auto take = [](std::int32_t& size, std::int32_t familySize) {
        // A family limit of 0 keeps the current size: a TagNameSize of 16 stays 16 when the family
        // gives 0.
        if (familySize != 0) size = familySize;
    };
    take(SystemIdSize, family->Limits.SystemIdSize);
    take(SystemNameSize, family->Limits.SystemNameSize);
    take(TagNameSize, family->Limits.TagNameSize);
    take(CodeSize, family->Limits.CodeSize);
    take(UnitSize, family->Limits.UnitSize);
    ApplyLinkLayout();
    return true;
}

void TZelConfigXml::ApplyLinkLayout() {
    // The layout is applied only when an exchange exists, its family equals the document's family,
    // and it belongs to the link now open.
    if (LinkExchange && LinkExchange->Family() == DeviceFamily &&
        LinkExchange->Uses(DeviceInterface.get()))
        LinkExchange->ApplyLayout(*this);
}

namespace zel {

bool DeviceMaskAccepts(const std::string& documentType, int documentMajor, int documentMinor,
                       const std::string& type, int major, int minor, int minormax) {
    if (type != documentType) return false;
    // Models offering AnyVersionFromMajorTwo accept any document of major 2 or more, whatever the
    // mask's version.
    if (ModelOffers(type, &ModelTraits::AnyVersionFromMajorTwo) && documentMajor >= 2) return true;
    // For example, mask major 3, minor 1, minormax 4 accepts documents 3.1 to 3.4 and refuses 3.5
    // and 2.2.
    return documentMajor == major && minor <= documentMinor && documentMinor <= minormax;
}

int DeviceFamilyOf(const std::string& deviceType) {
    const ModelTraits* model = ModelTraitsOf(deviceType);
    return model != nullptr ? model->Family : kNoFamily;
}

}  // namespace zel
