// Small button pictures drawn with QPainter (16 x 16).
#pragma once

#include <QIcon>

namespace etabli {

enum class DrawnIcon { Accept, Update, Find, Help, Print, Quit };

QIcon drawnIcon(DrawnIcon kind);

}  // namespace etabli
