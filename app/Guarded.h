#pragma once
// Exceptions never cross the event loop: every slot runs through Guarded, which shows what
// escaped it in a box over the window instead.

#include <functional>
#include <type_traits>
#include <utility>

#include "ui/MessageBoxes.h"

class QWidget;

namespace zel {

// Runs `action`; an exception it throws is shown in an error box over `owner`.
void RunGuarded(QWidget* owner, MessageBoxes& boxes, const std::function<void()>& action) noexcept;

// A slot that runs `action` through RunGuarded, with the signal's arguments when it takes
// them. `boxes` must outlive the connection.
template <class Action>
auto Guarded(QWidget* owner, MessageBoxes& boxes, Action action) {
    return [owner, &boxes, action = std::move(action)](auto&&... args) -> void {
        RunGuarded(owner, boxes, [&] {
            if constexpr (std::is_invocable_v<const Action&, decltype(args)...>) {
                action(std::forward<decltype(args)>(args)...);
            } else {
                action();
            }
        });
    };
}

}  // namespace zel
