// Qt's own dialogs speak French as the program starts them: the buttons of a
// question, the file dialog's captions, types of entries, sizes.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "ui/french.h"

using namespace etabli;

// Runs after main has switched the locale to French and installed Qt's translations, so every text
// checked here comes from Qt's own translated strings.
class TestFrench : public QObject {
  Q_OBJECT

 private slots:
  void questionButtonsAreFrench() {
    // The three standard buttons take their texts from Qt's translation; the ampersand marks the
    // keyboard mnemonic, and Cancel has none in French.
    QMessageBox box(QMessageBox::Question, "Confirmation", "Enregistrer ?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), "&Oui");
    QCOMPARE(box.button(QMessageBox::No)->text(), "&Non");
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), "Annuler");
  }

  void fileDialogIsFrench() {
    QTemporaryDir dir;
    // One folder and one file, so the dialog's model ends up with exactly two rows, one of each
    // kind.
    QVERIFY(QDir(dir.path()).mkdir("exemples"));
    QFile file(dir.filePath("BOUCLE.AS9"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 1536 bytes is 1.5 × 1024, shown as "1,50 Kio", with a French decimal comma and a binary
    // unit.
    file.write(QByteArray(1536, ' '));
    file.close();

    QFileDialog dialog(nullptr, "Ouvrir", dir.path(), "Fichiers assembleur (*.AS9)");
    // Without the native dialog the widgets are Qt's own, so findChild can reach them and Qt's
    // translations label them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    QTreeView* view = dialog.findChild<QTreeView*>();
    QVERIFY(view);
    // The file system model fills in asynchronously, so the count is polled until both entries
    // appear.
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
    QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(), "Annuler");
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), "Taille");
    QMap<QString, QStringList> rows;
    for (int row = 0; row < 2; ++row) {
      const QModelIndex name = view->model()->index(row, 0, view->rootIndex());
      // Each name maps to the texts of columns 1 and 2, the size and the type. So value(0) is the
      // size and value(1) is the type.
      rows[name.data().toString()] = {name.siblingAtColumn(1).data().toString(),
                                      name.siblingAtColumn(2).data().toString()};
    }
    QCOMPARE(rows["exemples"].value(1), "Dossier");
    QCOMPARE(rows["BOUCLE.AS9"].value(0), "1,50 Kio");
  }
};

// The locale goes French before the application exists, as the program does.
int main(int argc, char** argv) {
  // This comes before QApplication is built, so the application starts with the French locale
  // already in place.
  useFrenchSystemLocale();
  QApplication app(argc, argv);
  // With no translations every comparison would fail, so the run stops here with a single clear
  // message.
  if (!installFrenchTranslations(app)) {
    qCritical("La traduction française de Qt (qt6-translations-l10n) n'est pas installée.");
    return 1;
  }
  TestFrench test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_french.moc"
