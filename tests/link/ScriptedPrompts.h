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
        if (logins_.empty()) {
            ADD_FAILURE() << "unexpected log-in prompt";
            return false;
        }
        auto answer = std::move(logins_.front());
        logins_.pop_front();
        if (!answer) return false;
        userName = answer->first;
        password = answer->second;
        return true;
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
        if (passwords_.empty()) {
            ADD_FAILURE() << "unexpected device password prompt";
            return false;
        }
        auto answer = std::move(passwords_.front());
        passwords_.pop_front();
        if (!answer) return false;
        password = answer->first;
        newPassword = answer->second;
        return true;
    }

    int LoginsAsked() const { return loginsAsked_; }
    int PasswordsAsked() const { return passwordsAsked_; }
    bool AllUsed() const { return logins_.empty() && yesNo_.empty() && passwords_.empty(); }

private:
    std::deque<std::optional<std::pair<std::string, std::string>>> logins_;
    std::deque<std::optional<std::pair<std::string, std::string>>> passwords_;
    int passwordsAsked_ = 0;
    std::deque<bool> yesNo_;
    int loginsAsked_ = 0;
};

}  // namespace zel::test
