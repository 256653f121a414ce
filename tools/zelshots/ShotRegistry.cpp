#include "tools/zelshots/ShotRegistry.h"

#include <QLabel>
#include <utility>

namespace zel::shots {

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

QWidget* ShowPage(Context& c, PageId page, std::string_view menuKey, const char* station) {
    c.Form.SetMenuCaption(menuKey);
    c.Form.StationCaptionLabel->setText(QString::fromUtf8(station));
    c.Form.ShowPage(page);
    return &c.Form;
}

Register::Register(int order, std::string name, Show show) {
    Entries().push_back({order, std::move(name), std::move(show)});
}

}  // namespace zel::shots
