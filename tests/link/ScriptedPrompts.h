#pragma once
// User answers for tests: queues of log-ins and device passwords (or cancels) and yes/no
// answers. A question the test did not script fails the test.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/UserPrompts.h"

namespace zel::test {

class ScriptedPrompts final : public UserPrompts {
public:
    // A log-in to give; std::nullopt stands for the user pressing Cancel.
    void AddLogin(std::optional<std::pair<std::string, std::string>> answer) {
        logins_.push_back(std::move(answer));
    }
    void AddYesNo(bool answer) { yesNo_.push_back(answer); }
    // The device password and the new one to give; std::nullopt stands for Cancel.
    void AddDevicePassword(std::optional<std::pair<std::string, std::string>> answer) {
        passwords_.push_back(std::move(answer));
    }

    bool AskLogin(std::string& userName, std::string& password) override {
        ++loginsAsked_;
        return Take(logins_, userName, password, "log-in prompt");
    }

    bool AskLoginAgain(std::string& userName, std::string& password) override {
        ++refusalsTold_;
        return AskLogin(userName, password);
    }

    bool AskYesNo(std::string_view question) override {
        if (yesNo_.empty()) {
            ADD_FAILURE() << "unexpected question: " << question;
            return false;
        }
        const bool answer = yesNo_.front();
        yesNo_.pop_front();
        return answer;
    }

    bool AskDevicePassword(std::string& password, std::string& newPassword) override {
        ++passwordsAsked_;
        return Take(passwords_, password, newPassword, "device password prompt");
    }

    int LoginsAsked() const { return loginsAsked_; }
    // How many of those were asked again after the device refused the answer.
    int RefusalsTold() const { return refusalsTold_; }
    int PasswordsAsked() const { return passwordsAsked_; }
    bool AllUsed() const { return logins_.empty() && yesNo_.empty() && passwords_.empty(); }

private:
    using Pairs = std::deque<std::optional<std::pair<std::string, std::string>>>;

    // The next scripted pair into `first` and `second`; false for a cancel.
    static bool Take(Pairs& queue, std::string& first, std::string& second, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return false;
        }
        auto answer = std::move(queue.front());
        queue.pop_front();
        if (!answer) return false;
        first = answer->first;
        second = answer->second;
        return true;
    }

    Pairs logins_;
    Pairs passwords_;
    int passwordsAsked_ = 0;
    std::deque<bool> yesNo_;
    int loginsAsked_ = 0;
    int refusalsTold_ = 0;
};

}  // namespace zel::test
