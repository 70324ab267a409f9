// Window places read from the settings, brought onto the screens: a place
// recorded on a screen that is gone, or a size larger than any screen (a
// hand-edited file), must not make a window no one can reach or a window of
// gigabytes.
#pragma once

#include <QList>
#include <QRect>

namespace etabli {

// The place and size `at`/`size` ask for, on the screen area they overlap
// most (else the first): no smaller than `smallest` (the window's own
// minimum; a negative size asks for it), as large as that area at most, and
// moved inside it.
QRect placeOnScreens(QPoint at, QSize size, QSize smallest, const QList<QRect>& areas);
// The screens' areas free for windows.
QList<QRect> screenAreas();

}  // namespace etabli
