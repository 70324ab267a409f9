// Small button pictures drawn with QPainter (16 x 16), each with a greyed
// form for a disabled button.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace etabli {

enum class DrawnIcon { Accept, Update, Find, Help, Print, Quit, New, Arrange, Assemble };

QIcon drawnIcon(DrawnIcon kind);
// A picture with its disabled form: grey, faint, so that a disabled button
// cannot be taken for an enabled one.
QIcon withDisabledForm(const QPixmap& normal);

}  // namespace etabli
