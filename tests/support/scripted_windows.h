#pragma once
// Modal windows a test puts in place of the program's, for answers that depend on the request or
// that act while the window would be open (a fixed sequence is queued with ui::setNextAnswer
// instead). A kind is answered by the test's function once given; every other kind goes to the
// windows installed before (the program's, when it runs windowed), else to the caller's own window
// or the headless default. Installed by the first on(); the reset of any layer takes it out, and
// its end puts the windows from before back.
#include "platform/ui/prompt.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>

class ScriptedWindows : public ui::ModalWindows {
public:
    using Answering = std::function<ui::Answer(const ui::MessageRequest&)>;
    using StandardAnswering = std::function<int(const ui::MessageRequest&)>;

    ScriptedWindows() = default;
    ScriptedWindows(const ScriptedWindows&) = delete;
    ScriptedWindows& operator=(const ScriptedWindows&) = delete;
    ~ScriptedWindows() override
    {
        if (ui::modalWindows.ifInstalled() != this)
            return;
        if (before_)
            ui::modalWindows.install(*before_);
        else
            ui::modalWindows.uninstall(this);
    }

    // From now on kind is answered by answering; an empty one gives the kind back.
    void on(ui::Kind kind, Answering answering)
    {
        answering_[kind] = std::move(answering);
        if (ui::modalWindows.ifInstalled() != this) {
            before_ = ui::modalWindows.ifInstalled();
            ui::modalWindows.install(*this);
        }
    }
    // The standard box, answered with a result code.
    void onMessage(StandardAnswering answering)
    {
        if (!answering) {
            on(ui::Kind::Standard, {});
            return;
        }
        on(ui::Kind::Standard, [answering = std::move(answering)](const ui::MessageRequest& r) {
            return ui::Answer{answering(r), {}};
        });
    }

    std::optional<ui::Answer> answer(const ui::MessageRequest& request) override
    {
        if (const auto it = answering_.find(request.kind); it != answering_.end() && it->second)
            return it->second(request);
        return before_ ? before_->answer(request) : std::nullopt;
    }

private:
    std::map<ui::Kind, Answering> answering_;
    ui::ModalWindows* before_ = nullptr;
};
