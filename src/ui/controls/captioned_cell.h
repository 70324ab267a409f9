// What the indicator controls share: a picture cell of a fixed size, drawn
// by the control in its colour, and an optional caption placed on one side
// of it. The parent's background shows around the cell unless the control
// is opaque.
#pragma once

#include <QWidget>

namespace etabli {

enum class LedColor { lcRed, lcGreen, lcYellow };
enum class CaptionAlignment { caLeft, caRight, caTop, caBottom };

// Where the cell and the caption go in a control of the returned size.
struct CaptionLayout {
  QSize size;
  QRect cell, text;
};
CaptionLayout layoutCaption(QSize cell, const QString& caption, const QFontMetrics& metrics,
                            CaptionAlignment alignment);

class CaptionedCell : public QWidget {
  Q_OBJECT

 public:
  QSize sizeHint() const override { return layout().size; }
  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  void setAlignment(CaptionAlignment alignment);
  // Opaque: the background is filled with the window's colour.
  void setTransparent(bool transparent);
  LedColor color() const { return color_; }
  void setColor(LedColor color);

 signals:
  // After the colour or the control's own state changed.
  void changeState();

 protected:
  CaptionedCell(QSize cell, QWidget* parent);

  // Sets one of the control's states, repainting and reporting a change.
  void changeStateOf(bool& state, bool value);

  // Paints the picture into `cell`, after the state of the control.
  virtual void drawCell(QPainter& p, const QRectF& cell) const = 0;

  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  CaptionLayout layout() const;
  void fitToLayout();

  QSize cell_;
  QString caption_;
  CaptionAlignment alignment_ = CaptionAlignment::caBottom;
  bool transparent_ = true;
  LedColor color_ = LedColor::lcRed;
};

}  // namespace etabli
