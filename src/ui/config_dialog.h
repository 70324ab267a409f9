// The dialog "Configuration" (TConfigDlg): the general, memory, print and
// PIA settings, the chips' behaviour among them. The memory and PIA controls start from the machine's
// configuration as the settings reader corrected it, the options from the
// settings value with the table's defaults; OK writes them all through the
// settings value to the file, Cancel writes nothing. The caller applies the
// settings again after OK.
#pragma once

#include <QDialog>

#include <array>
#include <optional>
#include <vector>

#include "machine/machine.h"
#include "settings/settings_table.h"
#include "ui/dialogs.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace etabli {

class TMemSpace;
struct MemoryPlaces;

// The pages shown: all four, or only "Impression" (before a print, as the
// settings ask), or only "PIA 6821" (the PIA panel's command).
enum class ConfigPages { All, PrintOnly, PiaOnly };

// What a default-value field writes: the value of its first two characters
// when both are hexadecimal digits; nothing otherwise (the key keeps its value).
std::optional<uint8_t> defaultValueEntry(const QString& text);

class TConfigDlg : public QDialog {
  Q_OBJECT

 public:
  TConfigDlg(const Machine& m, const std::string& iniPath, Settings& settings, Dialogs& dialogs, ConfigPages pages,
             QWidget* parent = nullptr);

  // Writes the settings file and closes with OK; a file that cannot be
  // written is reported and the dialog stays open.
  void CfgOKBtnClick();
  // The help of the page shown.
  void BitBtn2Click();

 private:
  QWidget* createGeneralPage();
  QLayout* undoDepthRow();
  QWidget* createMemoryPage();
  QWidget* createPrintPage();
  QWidget* createPiaPage();
  // The page's option boxes, the grouped ones in their group boxes.
  QLayout* optionBoxes(int page);
  // The page's two-way choices, each a group of two radio buttons.
  void addChoiceGroups(QBoxLayout* layout, int page);
  QGroupBox* memoryGroup(const QString& title, QSlider* size, const QStringList& sizes, QLineEdit* address,
                         const QString& addressLabel, QLineEdit* defaultValue);
  // The picture with its bounds and the origin track bar beside it.
  QLayout* addressSpace(TMemSpace* picture, QSlider* origin);
  QGroupBox* interruptGroup(const QString& title, const char* prefix, std::vector<QRadioButton*>& buttons);

  void FormCreate();
  void fillMemory();
  void fillOptions();
  void writeKeys(Settings& settings) const;
  void writeOptionBoxes(Settings& settings, bool afterPrintTexts) const;
  // Whether OK writes the keys of a page: the print page opened alone before
  // a print writes its own keys only, so that the values the other pages
  // would round (a hand-written RAM origin) stay as they are.
  bool writesPage(int page) const;

  int topRamOrigin() const;
  void RAMOrgTBChange();
  void RAMSizeTBChange();
  void ROMSizeTBChange();
  void PIATBChange();
  void showPlaces();
  void PrintFontBoxChange(const QString& family);
  void PrintSizeSEChange(int size);
  void ConfigPCtrlChange(int index);

  uint32_t ramBase() const;
  uint32_t romBase() const;
  uint32_t piaBase() const;
  // The places of the memories and the PIA as the track bars show them.
  MemoryConfig shownPlaces() const;

  const Machine& m_;
  const std::string iniPath_;
  Settings& settings_;
  Dialogs& dialogs_;
  const ConfigPages pages_;
  QTabWidget* ConfigPCtrl;
  std::vector<QCheckBox*> boxes_;  // one for each row of the option table
  std::vector<std::array<QRadioButton*, 2>> choices_;  // one pair for each row of the choice table
  QSlider* RAMSizeTB;
  QLineEdit* CfgRAMAdEd;
  QLineEdit* CfgDfltRAMEd;
  QSlider* ROMSizeTB;
  QLineEdit* CfgROMAdEd;
  QLineEdit* CfgDfltROMEd;
  QSlider* RAMOrgTB;
  TMemSpace* MemSpacePnl;
  QLineEdit* PrintEnteteEdit;
  QRadioButton* RBPrintPort;
  QRadioButton* RBPrintPays;
  QComboBox* PrintFontBox;
  QComboBox* CBNoUNDO;
  QSpinBox* PrintSizeSE;
  QLabel* PrintPolicePnl;
  QLineEdit* CFGPIAADED;
  TMemSpace* MemSpacePnl2;
  QSlider* PIATB;
  std::vector<QRadioButton*> irqA_, irqB_;  // Rien, IRQ, FIRQ, NMI
};

}  // namespace etabli
