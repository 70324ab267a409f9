#include "ui/controls/memory_space.h"

#include <QLabel>

#include "ui/controls/hint.h"

namespace etabli {
namespace {

constexpr int kWidth = 56;

QLabel* regionPanel(const QString& name, const QColor& color, const QString& hint, QWidget* parent) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(name);
  panel->setAlignment(Qt::AlignCenter);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, color);
  palette.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(palette);
  setHint(panel, hint);
  return panel;
}

}  // namespace

TMemSpace::TMemSpace(const QString& suffix, QWidget* parent)
    : QFrame(parent),
      RAMPnl(regionPanel("RAMPnl" + suffix, QColor(0, 128, 0), "Espace occupé par la RAM", this)),
      ROMPnl(regionPanel("ROMPnl" + suffix, Qt::cyan, "Espace occupé par la ROM", this)),
      PIAPnl(regionPanel("PIAPnl" + suffix, Qt::red, "PIA|Position du PIA dans l'espace mémoire", this)) {
  setObjectName("MemSpacePnl" + suffix);
  setHint(this, "Espace mémoire");
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFixedSize(kWidth + 2, kHeight + 2);
  showPlaces({});
}

void TMemSpace::showPlaces(const MemoryPlaces& p) {
  const int ramKB = int(p.ramSize / 1024), romKB = int(p.romSize / 1024);
  place(RAMPnl, "RAM", (64 - int(p.ramBase / 1024) - ramKB) * pxl1K(), ramKB * pxl1K());
  place(ROMPnl, "ROM", 0, romKB * pxl1K());
  // The PIA's track bar position counts half kilobytes from the top, from 1.
  const int piaPosition = 128 - int(p.piaBase / 512);
  place(PIAPnl, "PIA", (piaPosition - 1) * pxl1K() / 2, 1);
}

void TMemSpace::place(QLabel* panel, const QString& caption, int top, int height) {
  // A RAM placed high may pass the top: the frame stays whole.
  const QRect picture = contentsRect();
  const QRect shown = QRect(picture.left(), picture.top() + top, kWidth, height).intersected(picture);
  panel->setGeometry(shown);
  panel->setText(shown.height() >= panel->fontMetrics().height() ? caption : QString());
}

QRect TMemSpace::inPicture(const QLabel* panel) const {
  return panel->geometry().translated(-contentsRect().topLeft());
}

QRect TMemSpace::ramRect() const { return inPicture(RAMPnl); }
QRect TMemSpace::romRect() const { return inPicture(ROMPnl); }
QRect TMemSpace::piaRect() const { return inPicture(PIAPnl); }

}  // namespace etabli
