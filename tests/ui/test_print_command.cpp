// The print command of the main window: the print dialog, the print page
// of the settings first when they ask for it, a cancel in either dialog,
// and a printer that cannot start.
#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "support/main_session.h"
#include "support/pdf_reader.h"
#include "support/window_test.h"

using namespace etabli;
using namespace etabli::test;

class TestPrintCommand : public WindowTest {
  Q_OBJECT

 private slots:
  // The tool button prints the analysed program through the print dialog.
  void printsTheListing() {
    MainSession s(dialogs_);
    s.open(program_);
    dialogs_.pdfFiles.enqueue(pdf());
    QTest::mouseClick(s.button("SBImprimer"), Qt::LeftButton);
    QCOMPARE(dialogs_.printDialogs, 1);
    const PdfDocument printed(pdf());
    QCOMPARE(printed.lines(0).filter("LDA"), QStringList{"4: FC00 86 05 LDA #$05"});
    QVERIFY(printed.info().contains(QRegularExpression("Title: +ETABLI - BOUCLE.AS9\n")));
  }

  // With OpenWin, the settings' print page comes first, alone; after OK the
  // settings are read again and the listing prints with them.
  void printPageFirstWhenTheSettingsAsk() {
    env_->writeFile("ETABLI.INI", "[Impression]\nOpenWin=1\n");
    MainSession s(dialogs_);
    s.open(program_);
    QList<bool> pagesShown;
    int current = -1;
    dialogs_.onModal = [&](QDialog& dialog) {
      const auto* pages = dialog.findChild<QTabWidget*>("ConfigPCtrl");
      for (int i = 0; i < pages->count(); ++i) pagesShown << pages->isTabVisible(i);
      current = pages->currentIndex();
      dialog.findChild<QCheckBox*>("CBPrintLineNo")->setChecked(false);
      QTest::mouseClick(dialog.findChild<QPushButton*>("CfgOKBtn"), Qt::LeftButton);
    };
    dialogs_.pdfFiles.enqueue(pdf());
    s.trigger("Imprimer1");
    QCOMPARE(pagesShown, (QList<bool>{false, false, true, false}));
    QCOMPARE(current, 2);
    QCOMPARE(setting("Impression", "NoLigne"), "0");
    QCOMPARE(PdfDocument(pdf()).lines(0).filter("LDA"), QStringList{"FC00 86 05 LDA #$05"});
  }

  // The print page alone writes the print keys only: a RAM origin written
  // by hand off the page's 1 KB steps stays in the file and in the machine.
  void printPageKeepsTheOtherSettings() {
    env_->writeFile("ETABLI.INI", "[RAM]\nBaseAdress=$0100\n[PIA]\nBaseAdress=$8010\n[Impression]\nOpenWin=1\n");
    MainSession s(dialogs_);
    s.open(program_);
    dialogs_.onModal = [](QDialog& dialog) {
      QTest::mouseClick(dialog.findChild<QPushButton*>("CfgOKBtn"), Qt::LeftButton);
    };
    dialogs_.pdfFiles.enqueue(pdf());
    s.trigger("Imprimer1");
    QCOMPARE(setting("RAM", "BaseAdress"), "$0100");
    QCOMPARE(setting("PIA", "BaseAdress"), "$8010");
    QCOMPARE(s.m.config.RAMBaseAdress, 0x0100);
    QCOMPARE(s.m.config.PIABaseAdress, 0x8010);
    QVERIFY(QFile::exists(pdf()));
  }

  // A cancel in the settings' page or in the print dialog prints nothing
  // and writes no setting.
  void cancelPrintsNothing_data() {
    QTest::addColumn<bool>("openWin");
    QTest::addColumn<int>("printDialogs");
    QTest::newRow("print dialog cancelled") << false << 1;
    QTest::newRow("print page cancelled") << true << 0;
  }
  void cancelPrintsNothing() {
    QFETCH(bool, openWin);
    QFETCH(int, printDialogs);
    const QByteArray settings = openWin ? "[Impression]\nOpenWin=1\n" : "[Impression]\nOpenWin=0\n";
    env_->writeFile("ETABLI.INI", settings);
    MainSession s(dialogs_);
    s.open(program_);
    dialogs_.onModal = [](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CBPrintLineNo")->setChecked(false);
      QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    };
    dialogs_.pdfFiles.enqueue("");
    s.trigger("Imprimer1");
    QCOMPARE(dialogs_.printDialogs, printDialogs);
    QVERIFY(!QFile::exists(pdf()));
    QCOMPARE(env_->readFile("ETABLI.INI"), settings);
    QVERIFY(s.w.options.PrintLineNo);
  }

  void printerThatCannotStartIsReported() {
    MainSession s(dialogs_);
    s.open(program_);
    dialogs_.pdfFiles.enqueue(env_->path("absent/listing.pdf"));
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    s.trigger("Imprimer1");
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Impossible de commencer l'impression : l'imprimante ou le fichier "
                                               "de sortie n'est pas disponible."});
  }

 private:
  QString pdf() const { return env_->path("listing.pdf"); }
};

QTEST_MAIN(TestPrintCommand)
#include "test_print_command.moc"
