#pragma once
// The configuration the item dialogs hand their editors: the window's current one, with its
// device mask (CurrentDeviceType) and the catalogue (ProgramXml) beside it. The window opens
// an item dialog only while it has a configuration.

class TZelConfigXml;

namespace zel {

// The current configuration (ConfigXml); std::logic_error when there is none.
TZelConfigXml& EditedDocument();

}  // namespace zel
