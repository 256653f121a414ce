#pragma once
// How tests and the screenshot walk reach a control that its page keeps to itself: by the
// object name the page gives it. A name that no widget has ends the program with the name, as
// a test that went on with a null pointer would, only readably.

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>

namespace zel::test {

template <class W>
W* Named(const QObject& parent, std::string_view name) {
    W* found =
        parent.findChild<W*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (found == nullptr) qFatal("no widget named %s", std::string(name).c_str());
    return found;
}

}  // namespace zel::test
