// TLED: a small round indicator lamp, drawn in a 12 x 13 cell: off or lit,
// red, green or yellow; a disabled LED is drawn grey and off. The parent's
// background shows around it.
#pragma once

#include <QWidget>

namespace etabli {

enum class LedColor { lcRed, lcGreen, lcYellow };

class TLED : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCellWidth = 12, kCellHeight = 13;

  explicit TLED(QWidget* parent = nullptr);

  bool lit() const { return lit_; }
  void setLit(bool lit);
  LedColor color() const { return color_; }
  void setColor(LedColor color);
  // "tooltip|status text", as every ETABLI hint.
  void setHint(const QString& hint);

  QSize sizeHint() const override { return {kCellWidth, kCellHeight}; }

 signals:
  // After Lit or Color changed.
  void changeState();
  void clicked();
  void mousePressed(QMouseEvent* event);
  void mouseReleased(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool lit_ = false;
  LedColor color_ = LedColor::lcRed;
};

}  // namespace etabli
