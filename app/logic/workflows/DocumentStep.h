#pragma once
// One document operation of a workflow (download, write, firmware upgrade): it starts without
// the text an earlier step left, so a failure shows its own text, or the general one of
// zel::FailureText when it gives none.

#include "model/ZelConfigXml.h"

namespace zel {

template <class Call>
bool DocumentStep(TZelConfigXml& document, Call call) {
    document.LastError.clear();
    return call();
}

}  // namespace zel
