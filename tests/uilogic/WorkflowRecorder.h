#pragma once
// A workflow listener that writes down what a device workflow reports, in order, answers its
// questions from a script and may run an action (a cancel) when a given status shows.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/WorkflowListener.h"

namespace zel::test {

class WorkflowRecorder : public WorkflowListener {
public:
    void Status(std::string_view statusKey) override {
        Log.push_back("status " + std::string(statusKey));
        if (statusKey == OnStatusKey && OnStatus) OnStatus();
    }
    void CancelLocked(std::string_view reasonKey) override {
        Log.push_back("locked " + std::string(reasonKey));
    }
    void ItemsReplacing() override { Log.push_back("replacing"); }
    void ConfigurationRead() override { Log.push_back("read"); }
    bool AskYesNo(std::string_view questionKey) override {
        Log.push_back("ask " + std::string(questionKey));
        return Answer;
    }
    void StationNamed(const std::string& name) override { Log.push_back("station " + name); }
    void TransferStarted() override { Log.push_back("transfer"); }
    void TransferEnded() override { Log.push_back("transfer end"); }

    std::vector<std::string> Log;
    bool Answer = false;
    std::string OnStatusKey;
    std::function<void()> OnStatus;
};

}  // namespace zel::test
