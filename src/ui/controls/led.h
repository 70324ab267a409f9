// TLED: a small round indicator lamp in a 12 x 13 cell, off or lit, red,
// green or yellow; a disabled LED is grey and off. Its mouse signals come
// from the left button only. TLEDLabel: the same with
// a caption beside it.
#pragma once

#include "ui/controls/captioned_cell.h"

namespace etabli {

class TLED : public CaptionedCell {
  Q_OBJECT

 public:
  static constexpr int kCellWidth = 12, kCellHeight = 13;

  explicit TLED(QWidget* parent = nullptr);

  bool lit() const { return lit_; }
  void setLit(bool lit) { changeStateOf(lit_, lit); }
  // "tooltip|status text", as every ETABLI hint.
  void setHint(const QString& hint);

 signals:
  void clicked();
  void mousePressed(QMouseEvent* event);
  void mouseReleased(QMouseEvent* event);

 protected:
  void drawCell(QPainter& p, const QRectF& cell) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool lit_ = false;
};

class TLEDLabel : public TLED {
  Q_OBJECT

 public:
  explicit TLEDLabel(const QString& caption, CaptionAlignment alignment = CaptionAlignment::caBottom,
                     QWidget* parent = nullptr);
};

}  // namespace etabli
