// F1 opens the help page of the window it is pressed in: each window,
// dialog and menu gives the context number of its own page.
#pragma once

#include <functional>

class QWidget;

namespace etabli {

class Dialogs;

// `context` is asked at each press, for a window whose page follows what it
// shows (the tab in front).
void addHelpKey(QWidget* window, Dialogs& dialogs, std::function<int()> context);
void addHelpKey(QWidget* window, Dialogs& dialogs, int context);

}  // namespace etabli
