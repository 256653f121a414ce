#pragma once
// The app's answers to the core's questions: the log-in a device asks for (TModemLoginForm),
// the family 2 password (TLogin717Form), and yes/no questions in a box titled with the
// window's caption. The dialogs run through the window's dialog seam.

#include <string>
#include <string_view>

#include "platform/UserPrompts.h"

class QWidget;

namespace zel {

struct Seams;

class DialogPrompts final : public UserPrompts {
public:
    // `owner` (the main window) and `seams` must outlive the object.
    DialogPrompts(QWidget& owner, const Seams& seams) : owner_(owner), seams_(seams) {}

    bool AskLogin(std::string& userName, std::string& password) override;
    bool AskLoginAgain(std::string& userName, std::string& password) override;
    bool AskYesNo(std::string_view question) override;
    bool AskDevicePassword(std::string& password, std::string& newPassword) override;

private:
    QWidget& owner_;
    const Seams& seams_;
};

}  // namespace zel
