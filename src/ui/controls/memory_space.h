// The picture of the 64 KB address space, high addresses at the top: the
// ROM on cyan always at the top, the RAM on green and the PIA as a red line
// one pixel high, each region as high as its size in kilobytes times the
// pixels of one kilobyte.
#pragma once

#include <QFrame>
#include <QString>

#include <cstdint>

class QLabel;

namespace etabli {

// Where the three regions lie, in bytes.
struct MemoryPlaces {
  uint32_t ramBase = 0, ramSize = 1024, romSize = 1024, piaBase = 0x8000;
};

class TMemSpace : public QFrame {
 public:
  static constexpr int kHeight = 256;  // the picture itself, frame excluded

  // `suffix` names a copy's panels: "2" gives MemSpacePnl2, RAMPnl2...
  TMemSpace(const QString& suffix, QWidget* parent);

  void showPlaces(const MemoryPlaces& places);
  // The panels' places inside the picture, for tests.
  QRect ramRect() const;
  QRect romRect() const;
  QRect piaRect() const;

 private:
  int pxl1K() const { return kHeight / 64; }
  // Places a panel `top` pixels under the picture's top; its caption shows
  // only when the panel is high enough for it.
  void place(QLabel* panel, const QString& caption, int top, int height);
  QRect inPicture(const QLabel* panel) const;

  QLabel* RAMPnl;
  QLabel* ROMPnl;
  QLabel* PIAPnl;
};

}  // namespace etabli
