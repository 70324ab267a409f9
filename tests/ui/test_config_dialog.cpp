// The dialog "Configuration" driven as a user drives it: what it shows from
// the settings (corrected as the settings reader corrects them), the
// addresses and the pictures following the track bars, what OK writes and in
// which order, Cancel, a settings file that cannot be written, and the main
// window's command reading the settings again and analysing the program.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>

#include "files/user_folders.h"
#include "settings/settings.h"
#include "support/main_session.h"
#include "support/window_test.h"
#include "ui/config_dialog.h"
#include "ui/controls/memory_space.h"

using namespace etabli;
using namespace etabli::test;

namespace {

// The dialog as the main window opens it: on the machine read from the
// test's settings file.
struct OpenedDialog {
  explicit OpenedDialog(Dialogs& dialogs, ConfigPages pages = ConfigPages::All) {
    settings.load(settingsPath());
    GetIniValue(m, settings);
    dialog = std::make_unique<TConfigDlg>(m, settingsPath(), settings, dialogs, pages);
    dialog->show();
  }
  template <class T>
  T* child(const char* name) const {
    return dialog->findChild<T*>(name);
  }
  QString text(const char* name) const { return child<QLineEdit>(name)->text(); }
  void click(const char* button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

  Machine m;
  Settings settings;
  std::unique_ptr<TConfigDlg> dialog;
};

// Moves a track bar with the arrow keys, as far as `position` or its end.
void moveTrackBar(QSlider* bar, int position) {
  bar->setFocus();
  for (int steps = 0; bar->value() != position && steps < 200; ++steps)
    QTest::keyClick(bar, position > bar->value() ? Qt::Key_Down : Qt::Key_Up);
}

// A click on a check box's or radio button's mark.
void tick(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void type(QLineEdit* field, const QString& text) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

QRect ramBand(const OpenedDialog& d, const char* picture) { return d.child<TMemSpace>(picture)->ramRect(); }

// Every key OK writes with the settings at their defaults, in the order it
// writes them, after the lines the file already held.
const char kDefaultsWritten[] =
    "[RAM]\n"
    "BaseAdress=0\n"
    "TailleRAM=0\n"
    "DefaultValue=0\n"
    "\n"
    "[ROM]\n"
    "TailleROM=0\n"
    "DefaultValue=255\n"
    "\n"
    "[Bureau]\n"
    "TraceRAM=0\n"
    "InitS=0\n"
    "Tips=1\n"
    "SpeedDebug=0\n"
    "NoUNDO=10\n"
    "ResetMasque=0\n"
    "\n"
    "[Editeur]\n"
    "AutoIndente=0\n"
    "EditClose=0\n"
    "\n"
    "[Impression]\n"
    "NoLigne=1\n"
    "Adresse=1\n"
    "CodesHexa=1\n"
    "OpenWin=0\n"
    "Date=1\n"
    "Time=1\n"
    "Entete=1\n"
    "Titre=Simulateur ETABLI\n"
    "Portrait=1\n"
    "Police=System\n"
    "Taille=12\n"
    "Cfg=1\n"
    "\n"
    "[PIA]\n"
    "BaseAdress=32768\n"
    "IRQA=0\n"
    "IRQB=0\n"
    "IRQNiveau=0\n";

}  // namespace

class TestConfigDialog : public WindowTest {
  Q_OBJECT

 private slots:
  void showsTheDefaultsWithoutSettingsFile() {
    OpenedDialog d(dialogs_);
    QCOMPARE(d.dialog->windowTitle(), "Configuration");
    auto* pages = d.child<QTabWidget>("ConfigPCtrl");
    QCOMPARE(pages->currentIndex(), 0);
    const QStringList captions = {"Général", "Mémoires", "Impression", "PIA 6821"};
    for (int i = 0; i < captions.size(); ++i) {
      QCOMPARE(pages->tabText(i), captions[i]);
      QVERIFY(pages->isTabVisible(i));
    }
    QCOMPARE(d.child<QSlider>("RAMSizeTB")->value(), 0);
    QCOMPARE(d.child<QSlider>("RAMOrgTB")->value(), 64);
    QCOMPARE(d.text("CfgRAMAdEd"), "$0000");
    QCOMPARE(d.text("CfgDfltRAMEd"), "00");
    QCOMPARE(d.child<QSlider>("ROMSizeTB")->value(), 0);
    QCOMPARE(d.text("CfgROMAdEd"), "$FC00");
    QCOMPARE(d.text("CfgDfltROMEd"), "FF");
    QCOMPARE(d.child<QSlider>("PIATB")->value(), 64);
    QCOMPARE(d.text("CFGPIAADED"), "$8000");
    QVERIFY(d.child<QRadioButton>("RBIRQANone")->isChecked());
    QVERIFY(d.child<QRadioButton>("RBIRQBNone")->isChecked());
    QVERIFY(d.child<QRadioButton>("RBResetCC0")->isChecked());
    QVERIFY(d.child<QRadioButton>("RBPiaIrq0")->isChecked());
    QCOMPARE(d.text("PrintEnteteEdit"), "Simulateur ETABLI");
    QVERIFY(d.child<QRadioButton>("RBPrintPort")->isChecked());
    QCOMPARE(d.child<QSpinBox>("PrintSizeSE")->value(), 12);
    QCOMPARE(d.child<QComboBox>("PrintFontBox")->currentText(), "System");
    const char* ticked[] = {"CBTips", "CBPrintLineNo", "CBPrintAdresse", "CBPrintCodesHexa",
                            "CBPrintDate", "CBPrintTime", "CBPrintEntete", "CBPrintCfg"};
    const char* clear[] = {"CBTraceRAM", "CBInitS", "CBSpeedDebug", "CBAutoIndent", "CBEditClose", "CBPrintOpenWin"};
    for (const char* name : ticked) QVERIFY2(d.child<QCheckBox>(name)->isChecked(), name);
    for (const char* name : clear) QVERIFY2(!d.child<QCheckBox>(name)->isChecked(), name);

    // 4 pixels a kilobyte: a green band at the bottom, a cyan band at the
    // top, the red line in the middle, on both pictures.
    for (const char* picture : {"MemSpacePnl", "MemSpacePnl2"}) {
      const auto* space = d.child<TMemSpace>(picture);
      QCOMPARE(space->ramRect(), QRect(0, 252, 56, 4));
      QCOMPARE(space->romRect(), QRect(0, 0, 56, 4));
      QCOMPARE(space->piaRect(), QRect(0, 126, 56, 1));
    }
  }

  void trackBarsShowTheirAddress_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("address");
    QTest::newRow("RAM 8 KB up") << "RAMOrgTB" << 56 << "CfgRAMAdEd" << "$2000";
    QTest::newRow("ROM of 32 KB") << "ROMSizeTB" << 5 << "CfgROMAdEd" << "$8000";
    QTest::newRow("ROM of 2 KB") << "ROMSizeTB" << 1 << "CfgROMAdEd" << "$F800";
    QTest::newRow("PIA at the top") << "PIATB" << 1 << "CFGPIAADED" << "$FE00";
    QTest::newRow("PIA at the bottom") << "PIATB" << 128 << "CFGPIAADED" << "$0000";
    QTest::newRow("PIA one step down") << "PIATB" << 65 << "CFGPIAADED" << "$7E00";
  }
  void trackBarsShowTheirAddress() {
    QFETCH(QString, bar);
    QFETCH(int, position);
    OpenedDialog d(dialogs_);
    auto* slider = d.child<QSlider>(bar.toLatin1());
    moveTrackBar(slider, position);
    QCOMPARE(slider->value(), position);
    QFETCH(QString, field);
    QTEST(d.text(field.toLatin1()), "address");
  }

  // The RAM origin stops where the settings reader would still keep it, for
  // each size; what OK writes reads back as the dialog showed it.
  void ramOriginStopsWhereTheRamStillFits_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("highest");
    QTest::newRow("1 KB") << 0 << "$F400";
    QTest::newRow("2 KB") << 1 << "$F400";
    QTest::newRow("4 KB") << 2 << "$EC00";
    QTest::newRow("8 KB") << 3 << "$DC00";
  }
  void ramOriginStopsWhereTheRamStillFits() {
    QFETCH(int, size);
    OpenedDialog d(dialogs_);
    moveTrackBar(d.child<QSlider>("RAMSizeTB"), size);
    moveTrackBar(d.child<QSlider>("RAMOrgTB"), 1);
    QTEST(d.text("CfgRAMAdEd"), "highest");
    d.click("CfgOKBtn");
    QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
    OpenedDialog again(dialogs_);
    QTEST(again.text("CfgRAMAdEd"), "highest");
    QCOMPARE(again.child<QSlider>("RAMSizeTB")->value(), size);
  }

  // A RAM made larger near the top moves down instead of passing $FFFF.
  void largerRamMovesDownToFit() {
    OpenedDialog d(dialogs_);
    moveTrackBar(d.child<QSlider>("RAMOrgTB"), 1);
    QCOMPARE(d.text("CfgRAMAdEd"), "$F400");
    moveTrackBar(d.child<QSlider>("RAMSizeTB"), 3);
    QCOMPARE(d.text("CfgRAMAdEd"), "$DC00");
    QCOMPARE(ramBand(d, "MemSpacePnl"), QRect(0, 4, 56, 32));
  }

  // A PIA inside the RAM or the ROM is refused on the PIA page; nothing is
  // written and the dialog stays open until the PIA is moved out.
  void piaInsideAMemoryIsRefused_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("reason");
    QTest::newRow("PIA in the ROM") << int(ConfigPages::All) << "PIATB" << 1
                                    << "Le PIA, à l'adresse $FE00, se trouve dans la ROM ($FC00 à $FFFF)";
    QTest::newRow("PIA in the RAM") << int(ConfigPages::All) << "PIATB" << 127
                                    << "Le PIA, à l'adresse $0200, se trouve dans la RAM ($0000 à $03FF)";
    QTest::newRow("ROM grown over the PIA") << int(ConfigPages::All) << "ROMSizeTB" << 5
                                            << "Le PIA, à l'adresse $8000, se trouve dans la ROM ($8000 à $FFFF)";
    QTest::newRow("RAM moved over the PIA") << int(ConfigPages::All) << "RAMOrgTB" << 32
                                            << "Le PIA, à l'adresse $8000, se trouve dans la RAM ($8000 à $83FF)";
    QTest::newRow("PIA page alone") << int(ConfigPages::PiaOnly) << "PIATB" << 2
                                    << "Le PIA, à l'adresse $FC00, se trouve dans la ROM ($FC00 à $FFFF)";
  }
  void piaInsideAMemoryIsRefused() {
    QFETCH(int, pages);
    QFETCH(QString, bar);
    QFETCH(int, position);
    QFETCH(QString, reason);
    OpenedDialog d(dialogs_, ConfigPages(pages));
    moveTrackBar(d.child<QSlider>(bar.toLatin1()), position);
    d.click("CfgOKBtn");
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].icon, QMessageBox::Warning);
    QVERIFY2(dialogs_.messages[0].text.startsWith(reason + " : le programme ne pourrait pas l'atteindre."),
             qPrintable(dialogs_.messages[0].text));
    QVERIFY(d.dialog->isVisible());
    QCOMPARE(d.child<QTabWidget>("ConfigPCtrl")->currentIndex(), 3);
    QVERIFY(!QFile::exists(env_->iniPath()));
    moveTrackBar(d.child<QSlider>("PIATB"), 96);  // $4000, clear of both
    d.click("CfgOKBtn");
    QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(setting("PIA", "BaseAdress"), "16384");
  }

  void picturesFollowTheTrackBars() {
    OpenedDialog d(dialogs_);
    // RAM at $2000: its band ends 8 KB (32 pixels) above the bottom.
    moveTrackBar(d.child<QSlider>("RAMOrgTB"), 56);
    QCOMPARE(ramBand(d, "MemSpacePnl"), QRect(0, 220, 56, 4));
    // 8 KB from $2000 up to $3FFF.
    moveTrackBar(d.child<QSlider>("RAMSizeTB"), 3);
    QCOMPARE(ramBand(d, "MemSpacePnl"), QRect(0, 192, 56, 32));
    // 32 KB of ROM: the upper half.
    moveTrackBar(d.child<QSlider>("ROMSizeTB"), 5);
    QCOMPARE(d.child<TMemSpace>("MemSpacePnl")->romRect(), QRect(0, 0, 56, 128));
    moveTrackBar(d.child<QSlider>("PIATB"), 1);
    QCOMPARE(d.child<TMemSpace>("MemSpacePnl")->piaRect(), QRect(0, 0, 56, 1));
    // 8 KB stop at $DC00, ending 1 KB under the top.
    moveTrackBar(d.child<QSlider>("RAMOrgTB"), 1);
    QCOMPARE(ramBand(d, "MemSpacePnl"), QRect(0, 4, 56, 32));
    const auto* first = d.child<TMemSpace>("MemSpacePnl");
    const auto* copy = d.child<TMemSpace>("MemSpacePnl2");
    QCOMPARE(copy->ramRect(), first->ramRect());
    QCOMPARE(copy->romRect(), first->romRect());
    QCOMPARE(copy->piaRect(), first->piaRect());
  }

  void okWritesEveryKeyInOrderAndKeepsOtherLines() {
    env_->writeFile("ETABLI.INI", "[ANCIEN]\nF1=/home/eleve/BOUCLE.AS9\n");
    OpenedDialog d(dialogs_);
    d.click("CfgOKBtn");
    QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(env_->readFile("ETABLI.INI"),
             QByteArray("[ANCIEN]\nF1=/home/eleve/BOUCLE.AS9\n\n") + kDefaultsWritten);
  }

  // The dialog opens on every key as the settings read it and OK writes
  // each back as it was read.
  void okWritesBackWhatItOpenedOn() {
    const char kChanged[] =
        "[RAM]\nBaseAdress=$2000\nTailleRAM=2\nDefaultValue=18\n[ROM]\nTailleROM=3\nDefaultValue=0\n"
        "[Bureau]\nTraceRAM=1\nInitS=1\nTips=0\nSpeedDebug=0\nNoUNDO=1000\nResetMasque=1\n"
        "[Editeur]\nAutoIndente=1\nEditClose=1\n"
        "[Impression]\nNoLigne=0\nAdresse=0\nCodesHexa=0\nOpenWin=1\nDate=0\nTime=0\nEntete=0\n"
        "Titre=TP n°3\nPortrait=0\nPolice=Courier\nTaille=20\nCfg=0\n"
        "[PIA]\nBaseAdress=$A000\nIRQA=2\nIRQB=3\nIRQNiveau=1\n";
    env_->writeFile("ETABLI.INI", kChanged);
    OpenedDialog d(dialogs_);
    d.click("CfgOKBtn");
    QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
    Settings before, after;
    before.parse(kChanged);
    QVERIFY(after.load(settingsPath()));
    const auto shown = [](const Settings& s, Key k) {
      switch (settingOf(k).type) {
        case SettingType::Flag:
        case SettingType::Switch: return std::to_string(s.flag(k));
        case SettingType::Text: return s.text(k);
        default: return std::to_string(s.number(k));
      }
    };
    for (size_t i = 0; i < kSettingCount; ++i)
      QVERIFY2(shown(after, Key(i)) == shown(before, Key(i)), settingOf(Key(i)).key.data());
  }

  void g1KeepsRamDefaultValueAndWritesEveryOtherKey() {
    env_->writeFile("ETABLI.INI", "[RAM]\nDefaultValue=18\n");
    OpenedDialog d(dialogs_);
    QCOMPARE(d.text("CfgDfltRAMEd"), "12");
    type(d.child<QLineEdit>("CfgDfltRAMEd"), "G1");
    d.click("CfgOKBtn");
    QByteArray expected = kDefaultsWritten;
    expected.replace("[RAM]\nBaseAdress=0\nTailleRAM=0\nDefaultValue=0\n",
                     "[RAM]\nDefaultValue=18\nBaseAdress=0\nTailleRAM=0\n");
    QCOMPARE(env_->readFile("ETABLI.INI"), expected);
  }

  void defaultValueFieldRule_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");
    // The key holds 17 ($11) before the dialog opens.
    QTest::newRow("RAM two digits") << "CfgDfltRAMEd" << "3F" << "3F" << "63";
    QTest::newRow("RAM lower case") << "CfgDfltRAMEd" << "a0" << "A0" << "160";
    QTest::newRow("RAM one digit") << "CfgDfltRAMEd" << "3" << "3" << "17";
    QTest::newRow("RAM not hexadecimal") << "CfgDfltRAMEd" << "ZZ" << "ZZ" << "17";
    QTest::newRow("RAM empty") << "CfgDfltRAMEd" << "" << "" << "17";
    QTest::newRow("RAM third digit refused") << "CfgDfltRAMEd" << "3FF" << "3F" << "63";
    QTest::newRow("ROM two digits") << "CfgDfltROMEd" << "3F" << "3F" << "63";
    QTest::newRow("ROM second not hexadecimal") << "CfgDfltROMEd" << "3G" << "3G" << "17";
  }
  void defaultValueFieldRule() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    env_->writeFile("ETABLI.INI", "[RAM]\nDefaultValue=17\n[ROM]\nDefaultValue=17\n");
    OpenedDialog d(dialogs_);
    auto* edit = d.child<QLineEdit>(field.toLatin1());
    type(edit, typed);
    QTEST(edit->text(), "shown");
    d.click("CfgOKBtn");
    QTEST(setting(field == "CfgDfltRAMEd" ? "RAM" : "ROM", "DefaultValue"), "written");
  }

  // The history's depth shows as the offered value the machine reads, and
  // OK writes the one chosen.
  void undoDepthIsOneOfTheOfferedValues_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("shown");
    QTest::newRow("default") << QByteArray() << "10";
    QTest::newRow("offered") << QByteArray("[Bureau]\nNoUNDO=100000\n") << "100\u00A0000";
    QTest::newRow("between two: the nearest") << QByteArray("[Bureau]\nNoUNDO=600\n") << "1\u00A0000";
    QTest::newRow("not a number: the default") << QByteArray("[Bureau]\nNoUNDO=zz\n") << "10";
  }
  void undoDepthIsOneOfTheOfferedValues() {
    QFETCH(QByteArray, ini);
    env_->writeFile("ETABLI.INI", ini);
    OpenedDialog d(dialogs_);
    auto* depth = d.child<QComboBox>("CBNoUNDO");
    QTEST(depth->currentText(), "shown");
    QCOMPARE(depth->count(), 5);
    depth->setCurrentIndex(4);
    d.click("CfgOKBtn");
    QVERIFY(env_->readFile("ETABLI.INI").contains("NoUNDO=1000000\n"));
  }

  // The chips' behaviour, each a pair of radio buttons: the second writes 1.
  void chipBehaviourChoicesWriteTheirKeys() {
    OpenedDialog d(dialogs_);
    for (const auto& [page, name] : {std::pair{0, "RBResetCC1"}, std::pair{3, "RBPiaIrq1"}}) {
      d.child<QTabWidget>("ConfigPCtrl")->setCurrentIndex(page);
      auto* button = d.child<QRadioButton>(name);
      QVERIFY(!button->text().isEmpty());
      tick(button);
      QVERIFY2(button->isChecked(), name);
    }
    QVERIFY(!d.child<QRadioButton>("RBResetCC0")->isChecked());
    d.click("CfgOKBtn");
    const QByteArray written = env_->readFile("ETABLI.INI");
    QVERIFY(written.contains("ResetMasque=1\n"));
    QVERIFY(written.contains("IRQNiveau=1\n"));
  }

  void cancelWritesNothing() {
    const QByteArray before = "; notes\r\n[RAM]\r\nTailleRAM=2\r\n";
    env_->writeFile("ETABLI.INI", before);
    OpenedDialog d(dialogs_);
    moveTrackBar(d.child<QSlider>("PIATB"), 1);
    tick(d.child<QCheckBox>("CBInitS"));
    QVERIFY(d.child<QCheckBox>("CBInitS")->isChecked());
    type(d.child<QLineEdit>("CfgDfltRAMEd"), "3F");
    d.click("BitBtn1");
    QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(env_->readFile("ETABLI.INI"), before);
  }

  void garbageSettingsOpenCorrected_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("RAM origin above $F7FF") << QByteArray("[RAM]\nBaseAdress=63488\n") << "CfgRAMAdEd" << "$0000";
    QTest::newRow("RAM origin not a number") << QByteArray("[RAM]\nBaseAdress=zz\n") << "CfgRAMAdEd" << "$0000";
    QTest::newRow("RAM default above $FF") << QByteArray("[RAM]\nDefaultValue=300\n") << "CfgDfltRAMEd" << "00";
    QTest::newRow("ROM size code 7") << QByteArray("[ROM]\nTailleROM=7\n") << "CfgROMAdEd" << "$FC00";
    QTest::newRow("ROM default not a number") << QByteArray("[ROM]\nDefaultValue=?\n") << "CfgDfltROMEd" << "FF";
    QTest::newRow("PIA origin not a number") << QByteArray("[PIA]\nBaseAdress=zz\n") << "CFGPIAADED" << "$8000";
    QTest::newRow("PIA origin between steps") << QByteArray("[PIA]\nBaseAdress=$8101\n") << "CFGPIAADED"
                                              << "$8000";
  }
  void garbageSettingsOpenCorrected() {
    QFETCH(QByteArray, ini);
    env_->writeFile("ETABLI.INI", ini);
    OpenedDialog d(dialogs_);
    QFETCH(QString, field);
    QTEST(d.text(field.toLatin1()), "shown");
  }

  void ramTooLargeForItsOriginOpensShrunk() {
    env_->writeFile("ETABLI.INI", "[RAM]\nBaseAdress=$F000\nTailleRAM=3\n[PIA]\nIRQA=9\nIRQB=3\n");
    OpenedDialog d(dialogs_);
    QCOMPARE(d.child<QSlider>("RAMSizeTB")->value(), 1);
    QCOMPARE(d.text("CfgRAMAdEd"), "$F000");
    QVERIFY(d.child<QRadioButton>("RBIRQANone")->isChecked());
    QVERIFY(d.child<QRadioButton>("RBIRQBNMI")->isChecked());
  }

  void unwritableSettingsFileIsReported() {
    // A folder path that passes through a file: nothing can be created there.
    env_->writeFile("fichier", "x");
    qputenv("ETABLI_INI", env_->path("fichier/ETABLI.INI").toLocal8Bit());
    OpenedDialog d(dialogs_);
    d.click("CfgOKBtn");
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY2(dialogs_.messages[0].text.startsWith("Les paramètres n'ont pas pu être enregistrés dans "),
             qPrintable(dialogs_.messages[0].text));
    QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
    QVERIFY(d.dialog->isVisible());
    QCOMPARE(env_->readFile("fichier"), QByteArray("x"));
  }

  void printSampleTakesTheFontAndSize() {
    OpenedDialog d(dialogs_);
    auto* sample = d.child<QLabel>("PrintPolicePnl");
    QCOMPARE(sample->text(), "Lda $25");
    auto* fonts = d.child<QComboBox>("PrintFontBox");
    QVERIFY(fonts->count() > 0);
    fonts->setCurrentIndex(fonts->count() - 1);
    QCOMPARE(sample->font().family(), fonts->itemText(fonts->count() - 1));
    auto* size = d.child<QSpinBox>("PrintSizeSE");
    size->setFocus();
    QTest::keyClick(size, Qt::Key_Up);
    QCOMPARE(sample->font().pointSize(), 13);
    size->setValue(50);
    QCOMPARE(size->value(), 24);
  }

  void helpFollowsThePage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("context");
    QTest::newRow("Général") << 0 << "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET1" << 6;
    QTest::newRow("Mémoires") << 1 << "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET2" << 7;
    QTest::newRow("Impression") << 2 << "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET3" << 8;
    QTest::newRow("PIA 6821") << 3 << "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET4" << 9;
  }
  void helpFollowsThePage() {
    QFETCH(int, page);
    OpenedDialog d(dialogs_);
    d.child<QTabWidget>("ConfigPCtrl")->setCurrentIndex(page);
    d.click("BitBtn2");
    QFETCH(QString, topic);
    QCOMPARE(dialogs_.helpTopics, QStringList{topic});
    d.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.dialog.get()));
    QTest::keyClick(d.dialog.get(), Qt::Key_F1);
    QFETCH(int, context);
    QCOMPARE(dialogs_.helpContexts, QList<int>{context});
  }

  void opensWithOnlyThePiaPage() {
    OpenedDialog d(dialogs_, ConfigPages::PiaOnly);
    auto* pages = d.child<QTabWidget>("ConfigPCtrl");
    for (int i = 0; i < 3; ++i) QVERIFY(!pages->isTabVisible(i));
    QVERIFY(pages->isTabVisible(3));
    QCOMPARE(pages->currentIndex(), 3);
    moveTrackBar(d.child<QSlider>("PIATB"), 3);
    tick(d.child<QRadioButton>("RBIRQBFIRQ"));
    d.click("CfgOKBtn");
    QCOMPARE(setting("PIA", "BaseAdress"), "64000");
    QCOMPARE(setting("PIA", "IRQB"), "2");
  }

  void okAnalysesTheProgramAgain() {
    MainSession s(dialogs_);
    s.open(program_);
    QCOMPARE(s.m.memory.ListeRAM[0x20], 0x00);
    dialogs_.onModal = [](QDialog& dialog) {
      QCOMPARE(dialog.findChild<QTabWidget*>("ConfigPCtrl")->currentIndex(), 0);
      // Its hints reach the main window's status line.
      auto* origin = dialog.findChild<QSlider*>("RAMOrgTB");
      QStatusTipEvent tip(origin->statusTip());
      QCoreApplication::sendEvent(origin, &tip);
      type(dialog.findChild<QLineEdit*>("CfgDfltRAMEd"), "3F");
      moveTrackBar(dialog.findChild<QSlider*>("PIATB"), 3);
      QTest::mouseClick(dialog.findChild<QPushButton*>("CfgOKBtn"), Qt::LeftButton);
    };
    s.trigger("Configuration1");
    QCOMPARE(s.win->statusPanel(4), "Définition de l'origine de la RAM");
    QCOMPARE(s.m.config.DefaultValueRAM, 0x3F);
    QCOMPARE(s.m.config.PIABaseAdress, 0xFA00);
    // Analysed again: the RAM holds the new value, the program still ready.
    QCOMPARE(s.m.memory.ListeRAM[0x20], 0x3F);
    QCOMPARE(s.masks(), "1111111 1101 111 11111 111");
  }

  // "Configurer" in the PIA panel's menu shows the PIA page alone; OK moves
  // the PIA of the analysed program.
  void piaPanelConfiguresThePia() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("PIA1");
    QList<bool> pagesShown;
    dialogs_.onModal = [&](QDialog& dialog) {
      const auto* pages = dialog.findChild<QTabWidget*>("ConfigPCtrl");
      for (int i = 0; i < pages->count(); ++i) pagesShown << pages->isTabVisible(i);
      moveTrackBar(dialog.findChild<QSlider*>("PIATB"), 3);
      QTest::mouseClick(dialog.findChild<QPushButton*>("CfgOKBtn"), Qt::LeftButton);
    };
    QAction* configure = s.win->findChild<QAction*>("Configurer");
    QVERIFY(configure);
    configure->trigger();
    QCOMPARE(pagesShown, (QList<bool>{false, false, false, true}));
    QCOMPARE(s.m.config.PIABaseAdress, 0xFA00);
  }

  void cancelLeavesTheMachineAsItWas() {
    MainSession s(dialogs_);
    s.open(program_);
    dialogs_.onModal = [](QDialog& dialog) {
      type(dialog.findChild<QLineEdit*>("CfgDfltRAMEd"), "3F");
      QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    };
    s.trigger("Configuration1");
    QCOMPARE(s.m.config.DefaultValueRAM, 0x00);
    QCOMPARE(s.m.memory.ListeRAM[0x20], 0x00);
    QVERIFY(!QFile::exists(env_->iniPath()));
  }
};

QTEST_MAIN(TestConfigDialog)
#include "test_config_dialog.moc"
