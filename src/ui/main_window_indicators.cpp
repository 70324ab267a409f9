// The main window's indicators: the progress bar, the error LED, the
// program's size, the cycle counter, the breakpoint and the stopwatch under
// the tool bar; the status line with its clock, the file's name, the
// modified mark and the hints.
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include <cstdint>

#include "machine/conversions.h"
#include "session/session.h"
#include "ui/controls/hint.h"
#include "ui/controls/led.h"
#include "ui/main_window.h"
#include "ui/main_window_bar.h"

namespace etabli {
namespace {

// The stopwatch's panels: a caption, then the cycles (a dash for none).
constexpr const char* kSinceReset = "Depuis la remise à zéro : ";
constexpr const char* kSinceBreak = "Depuis le point d'arrêt : ";
QString stopwatchText(const char* caption, int64_t cycles) {
  return caption + (cycles < 0 ? QStringLiteral("-") : QString::number(cycles) + " cycles");
}

const char* const kLedStartHint = "Indicateur d'erreurs|Aucun programme chargé";
const char* const kProgressHint = "Opération en cours";

// ETABLI speaks French whatever the system's locale.
QString shortDate() {
  return QLocale(QLocale::French, QLocale::France).toString(QDate::currentDate(), QLocale::ShortFormat);
}

}  // namespace

void TWinMain::createIndicators(QWidget* bar) {
  constexpr int top = kIndicatorTop, height = kIndicatorHeight;
  progress_ = new QProgressBar(bar);
  progress_->setObjectName("ProgressBar1");
  progress_->setGeometry(6, top, 145, height);
  progress_->setTextVisible(false);
  progress_->reset();
  setHint(progress_, kProgressHint);

  led_ = new TLED(bar);
  led_->setObjectName("StatusLED");
  led_->setGeometry(155, top + (height - TLED::kCellHeight) / 2, TLED::kCellWidth, TLED::kCellHeight);
  led_->setLit(true);
  showStatusLed(false, kLedStartHint);

  const auto panel = [bar](const char* name, int left, int width, const char* hint) {
    auto* label = new QLabel(bar);
    label->setObjectName(name);
    label->setGeometry(left, top, width, height);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    setHint(label, hint);
    return label;
  };
  byteCount_ = panel("StatusByteNbr", 171, 53, "Taille|taille du programme");
  cycleCount_ = panel("StatusCycleCount", 226, 65,
                      "Cycles|Compteur de cycles écoulés. Un double-clic remet le compteur à zéro");
  breakPoint_ = panel("StatusBreakPoint", 296, 81, "Point d'arrêt|Adresse du point d'arrêt dans le programme");
  // The stopwatch, after the breakpoint, each panel as wide as its longest text.
  sinceReset_ = panel("StatusCyclesReset", 381, 0,
                      "Chronomètre|Cycles depuis la remise à zéro du compteur (double-clic, analyse ou RESET)");
  sinceBreak_ = panel("StatusCyclesBreak", 0, 0, "Chronomètre|Cycles depuis le dernier passage au point d'arrêt");
  sinceReset_->setFixedWidth(sinceReset_->fontMetrics().horizontalAdvance(stopwatchText(kSinceReset, INT32_MAX)) + 8);
  sinceBreak_->setFixedWidth(sinceBreak_->fontMetrics().horizontalAdvance(stopwatchText(kSinceBreak, INT32_MAX)) + 8);
  sinceBreak_->move(sinceReset_->geometry().right() + 4, top);
  cycleCount_->installEventFilter(this);
  showByteCount(0);
  showCycleCount();
}

void TWinMain::createStatusLine() {
  static constexpr struct {
    const char* design;
    int width;
  } kPanels[] = {{"Date", 60}, {"Heure", 40}, {"NomFichier", 100}, {"Modifie", 50}, {"Aide", 300}};
  // The longest text a panel shows here.
  const QString widest[] = {shortDate(), "00:00", "", "Modifié", ""};
  statusBar()->setSizeGripEnabled(false);
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel(kPanels[i].design, statusBar());
    panels_[i]->setObjectName(kPanels[i].design);
    panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const int width = std::max(kPanels[i].width, panels_[i]->fontMetrics().horizontalAdvance(widest[i]) + 8);
    if (i < 4)
      panels_[i]->setFixedWidth(width);
    else
      panels_[i]->setMinimumWidth(width);
    statusBar()->addWidget(panels_[i], i == 4 ? 1 : 0);
  }
  panels_[3]->clear();
  Timer2Timer();
  // The clock is read every second, so that the minute shown turns with
  // the system's.
  timer2_ = new QTimer(this);
  timer2_->setInterval(1000);
  connect(timer2_, &QTimer::timeout, this, &TWinMain::Timer2Timer);
  timer2_->start();
}

QString TWinMain::statusPanel(int i) const { return panels_[i]->text(); }

// The clock: the date and the time, in panels 0 and 1.
void TWinMain::Timer2Timer() {
  const QString date = shortDate();
  const QString time = QTime::currentTime().toString("hh:mm");
  if (panels_[0]->text() != date) panels_[0]->setText(date);
  if (panels_[1]->text() != time) panels_[1]->setText(time);
}

void TWinMain::showProgress(int min, int max, int pos, const QString& hint) {
  const QString shown = hint.isEmpty() ? QString(kProgressHint) : hint;
  if (progress_->statusTip() != hintStatus(shown)) setHint(progress_, shown);
  if (hint.isEmpty()) {
    progress_->reset();
    return;
  }
  if (progress_->minimum() != min || progress_->maximum() != max) progress_->setRange(min, max);
  progress_->setValue(pos);
}

void TWinMain::showStatusLed(bool ok, const QString& hint) {
  led_->setColor(ok ? LedColor::lcGreen : LedColor::lcRed);
  led_->setHint(hint);
}

void TWinMain::showByteCount(int total) { byteCount_->setText(QString::number(total)); }

void TWinMain::showCycleCount() {
  cycleCount_->setText(QString::number(m_.run.CmptCycle));
  sinceReset_->setText(stopwatchText(kSinceReset, m_.run.CmptCycle));
  sinceBreak_->setText(stopwatchText(kSinceBreak, cyclesSinceBreakpoint(m_)));
}

void TWinMain::showBreakpoint(uint16_t address) {
  breakPoint_->setText(address ? "$" + fromStd(Hex(address, 4)) : QString());
}

// Panel 2 grows to show the whole name, up to its widest; a longer name is
// cut in the middle. The tooltip gives the whole path.
void TWinMain::showFileName() {
  constexpr int kNarrowest = 100, kWidest = 200, kMargin = 8;
  QLabel* panel = panels_[2];
  const QString name = files_.fileName();
  const QFontMetrics metrics = panel->fontMetrics();
  const int advance = metrics.horizontalAdvance(name);
  const int width = std::clamp(advance + kMargin, kNarrowest, kWidest);
  panel->setFixedWidth(width);
  panel->setText(advance + kMargin <= width ? name : metrics.elidedText(name, Qt::ElideMiddle, width - kMargin));
  panel->setToolTip(fromStd(w_.files.NomFichierASM));
}

}  // namespace etabli
