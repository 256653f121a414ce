#pragma once
// File dialogs of the window. Tests install a scripted double that answers with prepared
// paths and fails on a dialog it did not expect.

#include <QString>
#include <optional>

class QWidget;

namespace zel {

struct FileDialogSetup {
    QString Title;
    QString Filter;         // "Config (*.xml)"
    QString DefaultSuffix;  // "xml": added to a name typed without one
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing file to read; nullopt when the user cancels.
    virtual std::optional<QString> OpenFile(QWidget* owner, const FileDialogSetup& setup) = 0;
    // A file to write. An existing file is replaced only after the user confirmed it.
    virtual std::optional<QString> SaveFile(QWidget* owner, const FileDialogSetup& setup) = 0;
};

class QtFileChooser final : public FileChooser {
public:
    std::optional<QString> OpenFile(QWidget* owner, const FileDialogSetup& setup) override;
    std::optional<QString> SaveFile(QWidget* owner, const FileDialogSetup& setup) override;
};

}  // namespace zel
