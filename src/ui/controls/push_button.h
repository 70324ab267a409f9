// TBP: a push button of a circuit board in a 22 x 22 cell, red or green,
// released or pressed; a disabled button is grey. The left button of the
// mouse works it: a plain button looks pressed while the mouse holds it (or
// while its owner shows it held), a bistable one stays as the last press
// left it. TBPLabel: the same with a caption beside it.
#pragma once

#include "ui/controls/captioned_cell.h"

namespace etabli {

class TBP : public CaptionedCell {
  Q_OBJECT

 public:
  static constexpr int kCellSize = 22;

  explicit TBP(QWidget* parent = nullptr);

  bool push() const { return push_; }
  void setPush(bool push) { changeStateOf(push_, push); }
  bool bistable() const { return bistable_; }
  void setBistable(bool bistable) { bistable_ = bistable; }

 signals:
  // Raised before the button changes, so that a handler sees the state
  // the mouse found.
  void mousePressed();
  void mouseReleased();

 protected:
  void drawCell(QPainter& p, const QRectF& cell) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool push_ = false;
  bool bistable_ = false;
};

class TBPLabel : public TBP {
  Q_OBJECT

 public:
  explicit TBPLabel(const QString& caption, CaptionAlignment alignment = CaptionAlignment::caLeft,
                    QWidget* parent = nullptr);
};

}  // namespace etabli
