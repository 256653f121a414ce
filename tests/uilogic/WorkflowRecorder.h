#pragma once
// A workflow listener that writes down what a device workflow reports, in order, answers its
// questions from a script and may run an action (a cancel) at a given entry of its log.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/logic/workflows/WorkflowListener.h"

namespace zel::test {

// A workflow with questions of its own gets a recorder that also derives from its listener.
class WorkflowRecorder : public virtual WorkflowListener {
public:
    void Status(std::string_view statusKey) override {
        Note("status " + std::string(statusKey));
    }
    void CancelLocked(std::string_view reasonKey) override {
        Note("locked " + std::string(reasonKey));
    }
    void ItemsReplacing() override { Note("replacing"); }
    void ConfigurationKept() override { Note("kept"); }
    bool ConfirmKey(std::string_view questionKey) override {
        Note("ask " + std::string(questionKey));
        return Answer;
    }
    void StationNamed(const std::string& name) override { Note("station " + name); }
    void TransferStarted() override { Note("transfer"); }
    void TransferEnded() override { Note("transfer end"); }
    void Copied(std::string_view statusKey, std::uint64_t kilobytes) override {
        Note("copied " + std::string(statusKey) + " " + std::to_string(kilobytes));
    }
    bool Abandoned() const override { return LeftPage; }

    std::vector<std::string> Log;
    bool Answer = false;
    // The user left the operation's page.
    bool LeftPage = false;
    // `Action` runs when the entry `At` is written ("status READING", "transfer", ...).
    std::string At;
    std::function<void()> Action;

private:
    void Note(std::string entry) {
        Log.push_back(std::move(entry));
        if (Log.back() == At && Action) Action();
    }
};

}  // namespace zel::test
