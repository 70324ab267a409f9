// What the main window's parts share (main_window*.cpp): where the tool bar
// and the indicator row lie in the bar under the menu.
#pragma once

#include <QString>

#include <string>

namespace etabli {

inline constexpr int kButtonTop = 3, kButtonHeight = 25, kIconBarHeight = 32;
// The indicator row under the tool bar.
inline constexpr int kIndicatorTop = kIconBarHeight + 4, kIndicatorHeight = 16;

inline QString fromStd(const std::string& s) { return QString::fromStdString(s); }

}  // namespace etabli
