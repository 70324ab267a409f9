// The small windows around the main work: the splash shown while the
// program starts, the tip of the day, the information window (memory
// figures and the current file) and the about box.
#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "machine/machine.h"
#include "session/workspace.h"
#include "ui/dialogs.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace etabli {

// The splash: borderless, centred, gone once the windows exist.
class TIntro : public QWidget {
 public:
  TIntro();
};

// The tip of the day. Every non-empty line of the tips file is a tip.
class TTrucFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TTrucFrm(const QString& tipsPath, QWidget* parent = nullptr);
  // The lines of a readable UTF-8 text file, empty lines left out; nothing
  // for a file missing, empty or not text.
  static std::optional<QStringList> readTips(const QString& path);
  QString tip() const;
  void NextBtnClick();

 private:
  void showTip();

  QStringList TotalText;
  bool FichierOK = false;
  int NoTruc = 0;
  QLabel* tip_ = nullptr;
};

// The tips installed with the program.
inline constexpr char kTipsPath[] = ":/TIPS.TXT";

namespace TTipsDlg {
bool execute(Dialogs& dialogs, const QString& tipsPath = kTipsPath);
}

// Memory figures in bytes; swap stands for the paging file (its gauge).
struct MemoryStatus {
  qint64 totalPhys = 0, availPhys = 0, totalPaging = 0, availPaging = 0;
};
std::optional<MemoryStatus> readMemoryStatus(const QString& meminfoPath);
// The share in use, in integer steps as the gauges show it; 0 for nothing.
int usedPercent(qint64 avail, qint64 total);

// A round gauge filled to its value.
class PieGauge : public QWidget {
 public:
  explicit PieGauge(QWidget* parent = nullptr);
  void setValue(int percent, const QColor& color);
  int value() const { return value_; }
  QColor color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int value_ = 0;
  QColor color_;
};

class TInformation : public QDialog {
  Q_OBJECT

 public:
  // `modifiedMark` is the main window's status panel 3.
  TInformation(const Machine& m, const Files& files, Dialogs& dialogs, const QString& modifiedMark,
               const QString& meminfoPath = "/proc/meminfo", QWidget* parent = nullptr);
  void Timer1Timer();

  PieGauge* RAMGauge = nullptr;
  PieGauge* VirtualGauge = nullptr;
  QLabel *Memory = nullptr, *Disque = nullptr;
  QLabel *NomFichier = nullptr, *Chemin = nullptr, *Taille = nullptr, *NbOctets = nullptr;

 private:
  void showFileFacts(const Machine& m, const Files& files, const QString& modifiedMark);

  Dialogs& dialogs_;
  QString meminfoPath_;
  QString workingFolder_;  // the folder of the working copies
  QTimer* Timer1 = nullptr;
};

class TAPropos : public QDialog {
  Q_OBJECT

 public:
  explicit TAPropos(Dialogs& dialogs, QWidget* parent = nullptr);
  QWidget* picture() const { return picture_; }
  QPlainTextEdit* thanks() const { return thanks_; }
  void BitBtn1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool CtrlBtn = false;
  QWidget* picture_ = nullptr;
  QPlainTextEdit* thanks_ = nullptr;
};

}  // namespace etabli
