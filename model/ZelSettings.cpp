/*
 * Reads and writes the settings element's attributes through one table that pairs attribute names
 * with members, so reading and writing cover the same fields. The element name is fixed as
 * "settings", and CreateNew yields a fresh empty settings node of the same type.
 */
#include "model/ZelSettings.h"

#include "model/ZelAttributeTable.h"

namespace {

// No "id" or "name"; the tool paths are written only when set.
const zel::ItemAttribute<TZelSettings> kSettingsAttributes[] = {
    {"language", &TZelSettings::Language},     {"comport", &TZelSettings::ComPort},
    {"modem", &TZelSettings::Modem},           {"protocol", &TZelSettings::Protocol},
    {"zel093path", &TZelSettings::Zel093Path}, {"zeleditorpath", &TZelSettings::ZelEditorPath},
};

}  // namespace

TZelSettings::TZelSettings() : TZelXmlNode("settings") {}

TZelSettings::~TZelSettings() = default;

std::unique_ptr<TZelXmlNode> TZelSettings::CreateNew() const {
    return std::make_unique<TZelSettings>();
}

void TZelSettings::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kSettingsAttributes, *this, element);
}

bool TZelSettings::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kSettingsAttributes, *this, element);
}
