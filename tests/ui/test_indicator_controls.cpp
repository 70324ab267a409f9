// The indicator controls as they are drawn: a LED's lit and unlit looks,
// the pressed and released button, the grey of a disabled control, and the
// caption beside the cell.
#include <QTest>

#include "ui/controls/led.h"
#include "ui/controls/push_button.h"

using namespace etabli;

namespace {

// The colour at the middle of the control's picture cell.
QColor cellMiddle(QWidget& control, QRect cell) {
  return control.grab().toImage().pixelColor(cell.center());
}

bool isGrey(QColor c) { return std::abs(c.red() - c.green()) < 8 && std::abs(c.green() - c.blue()) < 8; }

const QRect kLedCell(0, 0, TLED::kCellWidth, TLED::kCellHeight);
const QRect kButtonCell(0, 0, TBP::kCellSize, TBP::kCellSize);

}  // namespace

Q_DECLARE_METATYPE(etabli::LedColor)
Q_DECLARE_METATYPE(etabli::CaptionAlignment)

class TestIndicatorControls : public QObject {
  Q_OBJECT

 private slots:
  void ledIsBrighterLitAndKeepsItsColourOff_data() {
    QTest::addColumn<LedColor>("color");
    QTest::addColumn<int>("hue");
    QTest::newRow("red") << LedColor::lcRed << 0;
    QTest::newRow("green") << LedColor::lcGreen << 120;
    QTest::newRow("yellow") << LedColor::lcYellow << 55;
  }

  void ledIsBrighterLitAndKeepsItsColourOff() {
    QFETCH(LedColor, color);
    QFETCH(int, hue);
    TLED led;
    led.setColor(color);
    const QColor off = cellMiddle(led, kLedCell);
    led.setLit(true);
    const QColor on = cellMiddle(led, kLedCell);
    QVERIFY2(on.value() > off.value() + 60, qPrintable(on.name() + " / " + off.name()));
    // Dark but coloured when off: the hue stays the LED's own.
    for (const QColor c : {on, off}) QVERIFY2(std::abs(c.hue() - hue) <= 12, qPrintable(c.name()));
  }

  void disabledControlsAreGrey() {
    TLED led;
    led.setLit(true);
    led.setEnabled(false);
    QVERIFY(isGrey(cellMiddle(led, kLedCell)));
    TBP button;
    button.setColor(LedColor::lcGreen);
    button.setEnabled(false);
    QVERIFY(isGrey(cellMiddle(button, kButtonCell)));
  }

  // A plain button is pressed while the mouse holds it and looks it; a
  // bistable one stays as the press left it.
  void buttonFollowsTheMouse_data() {
    QTest::addColumn<bool>("bistable");
    QTest::addColumn<bool>("pushAfterRelease");
    QTest::newRow("plain") << false << false;
    QTest::newRow("bistable") << true << true;
  }

  void buttonFollowsTheMouse() {
    QFETCH(bool, bistable);
    TBP button;
    button.setBistable(bistable);
    const QImage released = button.grab().toImage();
    bool pushWhenPressReported = true;
    connect(&button, &TBP::mousePressed, this, [&] { pushWhenPressReported = button.push(); });
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(!pushWhenPressReported);  // the handler sees the state the mouse found
    QVERIFY(button.push());
    QVERIFY(button.grab().toImage() != released);
    QTest::mouseRelease(&button, Qt::LeftButton);
    QTEST(button.push(), "pushAfterRelease");
  }

  void captionGoesBesideTheCell_data() {
    QTest::addColumn<CaptionAlignment>("alignment");
    QTest::addColumn<bool>("wider");
    QTest::addColumn<bool>("taller");
    QTest::newRow("left") << CaptionAlignment::caLeft << true << false;
    QTest::newRow("bottom") << CaptionAlignment::caBottom << false << true;
  }

  void captionGoesBesideTheCell() {
    QFETCH(CaptionAlignment, alignment);
    const CaptionLayout layout = layoutCaption(QSize(22, 22), "7", QFontMetrics(QFont()), alignment);
    QTEST(layout.size.width() > 22, "wider");
    QTEST(layout.size.height() > 22, "taller");
    QVERIFY(!layout.cell.intersects(layout.text));
    QVERIFY(QRect(QPoint(0, 0), layout.size).contains(layout.cell.united(layout.text)));
  }
};

QTEST_MAIN(TestIndicatorControls)
#include "test_indicator_controls.moc"
