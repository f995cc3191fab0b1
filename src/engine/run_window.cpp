/*
 * Keeps a progress window's state and hands the whole state to the installed view after each
 * change. Every setter loads the window first through load(), which starts from a blank state
 * carrying the fresh message. Hold objects count nested users, and an unload while any hold is
 * alive rebuilds a fresh, loaded state in place.
 */
#include "engine/run_window.h"

#include <algorithm>

RunWindow::RunWindow(QString freshMessage) : freshMessage_(std::move(freshMessage)) {}

RunWindow::Hold::Hold(RunWindow& window) : window_(window)
{
    ++window_.holds_;
}

RunWindow::Hold::~Hold()
{
    // Only the end of the last hold unloads; earlier ends only lower the count.
    if (--window_.holds_ == 0)
        window_.unload();
}

void RunWindow::reset()
{
    state_ = RunWindowState{};
    holds_ = 0;
    view.reset();
}

void RunWindow::publish()
{
    if (RunWindowView* v = view.ifInstalled())
        v->apply(state_);
}

void RunWindow::load()
{
    if (state_.loaded)
        return;
    state_ = RunWindowState{};
    state_.loaded = true;
    state_.message = freshMessage_;
    state_.messageVisible = !freshMessage_.isEmpty();
}

void RunWindow::show()
{
    load();
    state_.visible = true;
    publish();
}

void RunWindow::hide()
{
    if (!state_.loaded)
        return;
    state_.visible = false;
    publish();
}

void RunWindow::unload()
{
    if (!state_.loaded)
        return;
    // Visibility is saved before the wipe so a held window comes back shown or hidden as it was.
    const bool visible = state_.visible;
    state_ = RunWindowState{};
    if (holds_ > 0) {
        load();
        state_.visible = visible;
    }
    publish();
}

void RunWindow::setMessage(const QString& text)
{
    load();
    state_.message = text;
    state_.messageVisible = true;
    publish();
}

void RunWindow::setScore(const QString& text)
{
    load();
    state_.score = text;
    publish();
}

void RunWindow::setRange(int min, int max)
{
    load();
    state_.min = min;
    // Example: setRange(50, 10) gives min 50 and max 50, and a value of 0 is clamped up to 50.
    state_.max = std::max(min, max);
    state_.value = std::clamp(state_.value, state_.min, state_.max);
    publish();
}

void RunWindow::setValue(int value)
{
    load();
    state_.value = std::clamp(value, state_.min, state_.max);
    publish();
}
