#pragma once
// A page whose content is still to come: it carries only the accept and cancel buttons of the
// page table, so the keyboard rule and the way through the pages hold for it already.

#include "app/pages/Page.h"

namespace zel {

class PlaceholderPage : public Page {
    Q_OBJECT
public:
    explicit PlaceholderPage(PageId id, QWidget* parent = nullptr);
};

}  // namespace zel
