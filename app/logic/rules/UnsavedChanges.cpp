#include "app/logic/rules/UnsavedChanges.h"

#include "model/ZelConfigXml.h"
#include "platform/XmlDom.h"

namespace zel {

std::string DocumentText(const TZelConfigXml& document) {
    XmlDocument xml;
    if (!document.Write(xml, xml.DocumentNode())) return {};
    return xml.SaveToString();
}

void UnsavedChanges::MarkClean(const TZelConfigXml& document) { clean_ = DocumentText(document); }

bool UnsavedChanges::Pending(const TZelConfigXml& document) const {
    if (document.DeviceType.empty()) return false;
    return DocumentText(document) != clean_;
}

}  // namespace zel
