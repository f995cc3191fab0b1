#pragma once
// Told each time the last handler running has ended (ui::WindowWork in platform/ui/widgets): the
// main window, whose close waited for the command in progress. Declared beside the widgets rather
// than among them, so that the platform's reset, which knows no widgets, can remove it.
#include "platform/os/installed.h"

namespace ui {

class HandlersEndedWatcher {
public:
    virtual ~HandlersEndedWatcher() = default;
    virtual void handlersEnded() = 0;
};
// A watcher; removed by the platform's reset.
inline InstalledWatcher<HandlersEndedWatcher> handlersEndedWatcher;

}  // namespace ui
