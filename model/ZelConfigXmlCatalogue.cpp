// The configuration document against the program-definition catalogue: the device-mask match
// of a loaded file and the validation of the whole document.

#include "model/Globals.h"
#include "model/ZelConfigXml.h"

bool TZelConfigXml::CatalogueAccepts(const std::string& /*type*/, int /*major*/, int /*minor*/) {
    return false;
}
