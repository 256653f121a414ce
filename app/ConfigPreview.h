#pragma once
// The print preview of a configuration: the saved configuration file as indented text, one
// element a line with its attributes in file order and its own text after them. Secret values
// ("PSWRD" parameters) are masked; the file itself keeps them.

#include <QString>

namespace zel {

struct PreviewText {
    QString Text;
    bool Ok = false;  // false: the file could not be read whole
};

PreviewText ConfigPreviewText(const QString& configFile);

}  // namespace zel
