// The file commands through the working copy, driven from the menus with the
// editor handing text over: new, open, reopen, save, save as, the close
// questions, quit, the reload, and files that cannot be read or written.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <unistd.h>

#include "files/text_file.h"
#include "settings/ini_file.h"
#include "support/main_session.h"
#include "support/scripted_dialogs.h"
#include "support/test_env.h"
#include "support/window_test.h"
#include "ui/editor_window.h"
#include "ui/memory_window.h"
#include "ui/program_window.h"
#include "ui/recovery_copy.h"

using namespace etabli;
using namespace etabli::test;

namespace {

// Types at the end (or the start) of the editor's text, opening the editor
// first if needed.
TEditWin* type(MainSession& s, const QString& text, QTextCursor::MoveOperation at = QTextCursor::End) {
  if (!s.win->editor()) s.trigger("Editeur1");
  TEditWin* editor = s.win->editor();
  editor->textEdit()->moveCursor(at);
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(editor->textEdit(), char(c.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, editor->textEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  return editor;
}

// Types and hands the text over ("Mise à jour"): the main window's mark is set.
void typeAndUpdate(MainSession& s, const QString& text) { type(s, text)->MAJSbClick(); }

// Counts the hide events of the windows it watches.
class HideCounter : public QObject {
 public:
  explicit HideCounter(std::initializer_list<QWidget*> windows) {
    for (QWidget* w : windows) w->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) ++count;
    return false;
  }
};

const QString kAddedLine = "\r* ajout";

}  // namespace

class TestFileCommands : public WindowTest {
  Q_OBJECT

  QByteArray workingCopy() const { return env_->readFile(env_->stateDir() + "/ETABLI.SAV"); }

 private slots:
  void newAnsweredNoKeepsTheMarkAndEmptiesTheText() {
    MainSession s(dialogs_);
    s.open(program_);
    typeAndUpdate(s, kAddedLine);
    QCOMPARE(s.win->statusPanel(3), "Modifié");
    dialogs_.answers.enqueue(QMessageBox::No);
    QTest::mouseClick(s.button("SBNouveau"), Qt::LeftButton);
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Enregistrer les modifications de BOUCLE.AS9?"});
    QCOMPARE(s.win->statusPanel(2), "SANSNOM1.AS9");
    QCOMPARE(s.win->statusPanel(3), "Modifié");
    QCOMPARE(workingCopy(), QByteArray());
    QVERIFY(s.win->editor());
    QCOMPARE(s.win->editor()->textEdit()->toPlainText(), "");
    QCOMPARE(env_->readFile(program_), QByteArray(kLoopProgram));
  }

  void newAnsweredYesSavesFirst() {
    MainSession s(dialogs_);
    s.open(program_);
    typeAndUpdate(s, kAddedLine);
    dialogs_.answers.enqueue(QMessageBox::Yes);
    s.trigger("Nouveau1");
    QCOMPARE(env_->readFile(program_), QByteArray(kLoopProgram) + "* ajout\n");
    QCOMPARE(s.win->statusPanel(2), "SANSNOM1.AS9");
    QCOMPARE(s.win->statusPanel(3), "");
  }

  // A read-only file is not replaced: the user is offered another name.
  void readOnlyFileIsOfferedAnotherName() {
    MainSession s(dialogs_);
    s.open(program_);
    typeAndUpdate(s, kAddedLine);
    QFile::setPermissions(program_, QFileDevice::ReadOwner);
    const QString copy = env_->path("COPIE.AS9");
    dialogs_.answers.enqueue(QMessageBox::Yes);
    dialogs_.fileNames.enqueue(copy);
    s.trigger("Enregistrer1");
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Le fichier « " + program_ +
                                               " » est protégé en écriture.\rVoulez-vous l'enregistrer sous un "
                                               "autre nom ?"});
    QCOMPARE(env_->readFile(program_), QByteArray(kLoopProgram));
    QCOMPARE(env_->readFile(copy), QByteArray(kLoopProgram) + "* ajout\n");
  }

  // Characters Windows-1252 lacks: the file turns to UTF-8 if the user
  // agrees, else they are saved as "?".
  void windows1252FileAsksBeforeLosingCharacters_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("saved in UTF-8") << int(QMessageBox::Yes) << QByteArray("* \xC3\xA9t\xC3\xA9\n* \xE2\x9C\x93\n");
    QTest::newRow("kept in Windows-1252") << int(QMessageBox::No) << QByteArray("* \xE9t\xE9\n* ?\n");
  }

  void windows1252FileAsksBeforeLosingCharacters() {
    QFETCH(int, answer);
    QFETCH(QByteArray, saved);
    const QString path = env_->writeFile("ETE.AS9", "* \xE9t\xE9\n");
    MainSession s(dialogs_);
    s.open(path);
    dialogs_.takeTexts();
    typeAndUpdate(s, "\r* \u2713");
    dialogs_.answers.enqueue(QMessageBox::StandardButton(answer));
    s.trigger("Enregistrer1");
    QCOMPARE(dialogs_.takeTexts().filter("Windows-1252").size(), 1);
    QCOMPARE(env_->readFile(path), saved);
  }

  void saveOfAnUntitledTextAsksForAName() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Nouveau1");
    typeAndUpdate(s, "  ORG $FC00\r  END");
    dialogs_.clear();
    s.trigger("Enregistrer1");  // the dialog is cancelled
    QCOMPARE(dialogs_.fileDialogTitles, QStringList{"Enregistrer sous"});
    QCOMPARE(dialogs_.proposedNames, QStringList{"SANSNOM1.as9"});
    QCOMPARE(s.win->statusPanel(2), "SANSNOM1.AS9");
    QCOMPARE(s.win->statusPanel(3), "Modifié");

    dialogs_.fileNames.enqueue(env_->path("NOUVEAU.AS9"));
    QTest::mouseClick(s.button("SBSave"), Qt::LeftButton);
    QCOMPARE(env_->readFile("NOUVEAU.AS9"), "  ORG $FC00\n  END\n");
    QCOMPARE(s.win->statusPanel(2), "NOUVEAU.AS9");
    QCOMPARE(s.win->statusPanel(3), "");
    QCOMPARE(QString::fromStdString(s.w.files.NomFichierASM), env_->path("NOUVEAU.AS9"));
  }

  // Save as proposes the file's own name, or the untitled one with the
  // sources' extension; each dialog's first filter shows the files it is
  // for: sources of both kinds to open, .as9 to save.
  void fileDialogsProposeNamesAndFilters() {
    MainSession s(dialogs_);
    dialogs_.fileNames.enqueue("");
    s.trigger("Ouvrir1");
    s.open(program_);
    s.trigger("Enregistrersous1");
    QCOMPARE(dialogs_.proposedNames, QStringList{program_});
    s.trigger("Nouveau1");
    s.trigger("Enregistrersous1");
    QCOMPARE(dialogs_.proposedNames, (QStringList{program_, "SANSNOM1.as9"}));

    const auto firstFilterMatches = [](const QString& filter, const QString& name) {
      const QString first = filter.section(";;", 0, 0);
      const QString patterns = first.section('(', 1).chopped(1);
      for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
          return true;
      return false;
    };
    const QString openFilter = dialogs_.fileFilters.first();
    const QString saveFilter = dialogs_.fileFilters.last();
    QCOMPARE(dialogs_.fileFilters.size(), 4);
    for (const char* name : {"BOUCLE.AS9", "boucle.as9", "PROG.ASM", "prog.asm"})
      QVERIFY2(firstFilterMatches(openFilter, name), name);
    QVERIFY(firstFilterMatches(saveFilter, "SANSNOM1.as9"));
    QVERIFY(!firstFilterMatches(saveFilter, "PROG.asm"));
  }

  void openClosesTheListWindowsAndRestoresTheRecordedOnes() {
    env_->writeFile("ETABLI.INI", "[Bureau]\nProgramme=1\nRAM=0\nROM=2\n");
    MainSession s(dialogs_);
    s.open(program_);
    QVERIFY(s.window<TWinPrg>()->isVisible() && s.action("Programme1")->isChecked());
    s.trigger("RAM1");
    s.trigger("ROM1");
    s.open(env_->writeFile("AUTRE.AS9", "  ORG $FC00\n  NOP\n  END\n"));
    QVERIFY(!s.window<TWinRAM>()->isVisible() && !s.action("RAM1")->isChecked());
    QVERIFY(!s.window<TWinROM>()->isVisible() && !s.action("ROM1")->isChecked());
    QVERIFY(s.window<TWinPrg>()->isVisible());
    QCOMPARE(s.window<TWinPrg>()->lineCount(), 3);
    QCOMPARE(s.win->statusPanel(2), "AUTRE.AS9");
  }

  void reopenLoadsThePreviousFileWhateverTheWorkingCopyHeld() {
    env_->writeFile("ETABLI.INI", ("[ANCIEN]\nF1=" + program_ + "\n").toUtf8());
    env_->writeFile(env_->stateDir() + "/ETABLI.SAV", "  texte d'une autre session\n");
    MainSession s(dialogs_);
    QCOMPARE(s.action("OldFile")->text(), program_);
    s.trigger("OldFile");
    QCOMPARE(workingCopy(), QByteArray(kLoopProgram));
    QCOMPARE(s.win->statusPanel(2), "BOUCLE.AS9");
    QVERIFY(s.m.program.PrgOK && s.m.program.EndExiste);
    s.trigger("Editeur1");
    QCOMPARE(s.win->editor()->textEdit()->toPlainText() + "\n", QString(kLoopProgram));
  }

  void reopenOfAVanishedFileChangesNothing() {
    const QString vanished = env_->path("DISPARU.AS9");
    env_->writeFile("ETABLI.INI", ("[ANCIEN]\nF1=" + vanished + "\n").toUtf8());
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Programme1");
    typeAndUpdate(s, kAddedLine);
    const QByteArray text = workingCopy();
    const size_t lines = s.m.program.ListeInstr.size();

    s.trigger("OldFile");
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Le fichier n'est plus accessible. Procédure arrêtée"});
    QCOMPARE(QString::fromStdString(s.w.files.NomFichierASM), program_);
    QCOMPARE(s.win->statusPanel(2), "BOUCLE.AS9");
    QCOMPARE(s.win->statusPanel(3), "Modifié");
    QVERIFY(s.window<TWinPrg>()->isVisible());
    QVERIFY(s.win->editor());
    QCOMPARE(workingCopy(), text);
    QCOMPARE(s.m.program.ListeInstr.size(), lines);

    // A later save goes to the current file, never to the vanished one.
    s.trigger("Enregistrer1");
    QVERIFY(!QFile::exists(vanished));
    QCOMPARE(env_->readFile(program_), text);
  }

  void commandLinePathWithBlanksIsRebuilt() {
    env_->writeFile("ETABLI.INI", "[BUREAU]\nProgramme=1\n");
    const QString path = env_->writeFile("mon programme.as9", kLoopProgram);
    // A path with blanks that was not quoted, relative to the current folder.
    QDir::setCurrent(env_->dir());
    MainSession s(dialogs_, {"mon", "programme.as9"});
    QCOMPARE(dialogs_.takeTexts(), QStringList());
    QCOMPARE(QString::fromStdString(s.w.files.NomFichierASM), path);
    QCOMPARE(s.win->statusPanel(2), "mon programme.as9");
    QVERIFY(s.m.program.PrgOK && s.m.program.EndExiste);
    QVERIFY(s.window<TWinPrg>()->isVisible());
  }

  void quitRecordsOnlyANamedFile() {
    env_->writeFile("ETABLI.INI", "[ANCIEN]\nF1=/ancien/fichier.as9\n");
    {
      MainSession s(dialogs_);
      QTest::mouseClick(s.button("SBQuit"), Qt::LeftButton);
      QVERIFY(!s.win->isVisible());
      QCOMPARE(setting("ANCIEN", "F1"), "/ancien/fichier.as9");
    }
    MainSession s(dialogs_);
    QSignalSpy ended(s.win.get(), &TWinMain::closed);
    s.open(program_);
    s.win->close();  // the title-bar button records nothing
    QCOMPARE(setting("ANCIEN", "F1"), "/ancien/fichier.as9");
    QCOMPARE(ended.count(), 1);
    s.win->show();
    s.trigger("Quitter1");
    QCOMPARE(setting("ANCIEN", "F1"), program_);
    QCOMPARE(ended.count(), 2);
  }

  void closingAsksAboutTheEditorTextFirst() {
    MainSession s(dialogs_);
    s.open(program_);
    type(s, kAddedLine);
    const QString editorQuestion = "Faut-il prendre en compte les modifications de BOUCLE.AS9";

    dialogs_.answers.enqueue(QMessageBox::Cancel);
    s.win->close();
    QCOMPARE(dialogs_.takeTexts(), QStringList{editorQuestion});
    QVERIFY(s.win->isVisible() && s.win->editor());
    QVERIFY(s.win->editor()->textEdit()->toPlainText().endsWith("* ajout"));

    // Yes hands the text over, then the main window asks about saving it.
    dialogs_.answers << QMessageBox::Yes << QMessageBox::Cancel;
    s.win->close();
    QCOMPARE(dialogs_.takeTexts(),
             (QStringList{editorQuestion, "Enregistrer les modifications de BOUCLE.AS9?"}));
    QVERIFY(s.win->isVisible());
    QCOMPARE(s.win->statusPanel(3), "Modifié");

    dialogs_.answers << QMessageBox::Yes;
    s.win->close();
    QVERIFY(!s.win->isVisible());
    QCOMPARE(env_->readFile(program_), QByteArray(kLoopProgram) + "* ajout\n");
  }

  void yesOnAnUntitledTextThenCancelledNameKeepsTheApplicationOpen() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Nouveau1");
    typeAndUpdate(s, "  END");
    dialogs_.answers << QMessageBox::Yes;
    s.win->close();  // the save-as dialog is cancelled
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Enregistrer les modifications de SANSNOM1.AS9?"});
    QCOMPARE(dialogs_.fileDialogTitles.last(), "Enregistrer sous");
    QVERIFY(s.win->isVisible());
    QCOMPARE(s.win->statusPanel(3), "Modifié");
  }

  void unreadableFilesAreRefusedAndNothingIsLost_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("binary file") << "IMAGE.AS9" << QByteArray("\x7f" "ELF\0\0\x01", 7)
                                 << "Le fichier %1 n'est pas un fichier texte : il ne peut pas être ouvert.";
    QTest::newRow("vanished file") << "PARTI.AS9" << QByteArray() << "Le fichier %1 est introuvable.";
    QTest::newRow("folder") << "DOSSIER.AS9" << QByteArray() << "Le fichier %1 ne peut pas être lu : c'est un dossier.";
    QTest::newRow("UTF-16 file") << "UNICODE.AS9" << QByteArray("\xFF\xFEL\0D\0", 6)
                                 << "Le fichier %1 est écrit en UTF-16 : enregistrez-le en UTF-8.";
    // A name that is not UTF-8 reaches Qt with a replacement character.
    QTest::newRow("name not in UTF-8") << QString("CAF%1.AS9").arg(QChar(QChar::ReplacementCharacter)) << QByteArray()
                                       << "Le nom du fichier %1 n'est pas écrit en UTF-8 : ETABLI ne peut pas "
                                          "l'ouvrir. Renommez-le.";
  }

  void unreadableFilesAreRefusedAndNothingIsLost() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = env_->path(name);
    if (!content.isEmpty()) env_->writeFile(name, content);
    if (name == "DOSSIER.AS9") QDir(env_->dir()).mkdir(name);

    MainSession s(dialogs_);
    s.open(program_);
    typeAndUpdate(s, kAddedLine);
    type(s, "\r* pas encore transmis");
    const QByteArray text = workingCopy();
    s.open(path);
    QCOMPARE(dialogs_.takeTexts(), QStringList{message.arg(path)});
    QCOMPARE(s.win->statusPanel(2), "BOUCLE.AS9");
    QCOMPARE(s.win->statusPanel(3), "Modifié");
    QCOMPARE(workingCopy(), text);
    QVERIFY(s.win->editor()->textEdit()->toPlainText().endsWith("* pas encore transmis"));
  }

  void failedSavesLeaveTheFileIntact_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("full disk") << "/dev/full";
    QTest::newRow("folder that cannot exist") << "FICHIER/COPIE.AS9";
    // Permissions do not bind the superuser: it gets a system folder that refuses every file.
    QTest::newRow("folder without write permission")
        << (geteuid() == 0 ? QString("/sys/COPIE.AS9") : QString("PROTEGE/COPIE.AS9"));
  }

  void failedSavesLeaveTheFileIntact() {
    QFETCH(QString, target);
    if (target.startsWith("FICHIER/")) env_->writeFile("FICHIER", "");
    if (target.startsWith("PROTEGE/")) {
      QDir(env_->dir()).mkdir("PROTEGE");
      QFile::setPermissions(env_->path("PROTEGE"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const QString path = target.startsWith('/') ? target : env_->path(target);

    MainSession s(dialogs_);
    s.open(program_);
    typeAndUpdate(s, kAddedLine);
    dialogs_.fileNames.enqueue(path);
    s.trigger("Enregistrersous1");
    const QStringList texts = dialogs_.takeTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith(QString("Le fichier %1 n'a pas pu être enregistré :").arg(path)),
             qPrintable(texts[0]));
    QVERIFY(texts[0].endsWith("Le fichier sur le disque n'a pas été modifié."));
    QCOMPARE(s.win->statusPanel(2), "BOUCLE.AS9");
    QCOMPARE(s.win->statusPanel(3), "Modifié");
    QCOMPARE(env_->readFile(program_), QByteArray(kLoopProgram));
    if (!target.startsWith('/')) QVERIFY(!QFileInfo::exists(path));
  }

  void corruptedWorkingCopyIsNotSaved() {
    MainSession s(dialogs_);
    s.open(program_);
    typeAndUpdate(s, kAddedLine);
    env_->writeFile(env_->stateDir() + "/ETABLI.SAV", QByteArray("  END\0\0", 7));
    s.trigger("Enregistrer1");
    QCOMPARE(dialogs_.takeTexts(),
             QStringList{"Le fichier temporaire ETABLI.SAV ne peut pas être lu : rien n'a été enregistré."});
    QCOMPARE(env_->readFile(program_), QByteArray(kLoopProgram));
    QCOMPARE(s.win->statusPanel(3), "Modifié");
  }

  // The recovery copy keeps its file's name whole, whatever bytes it holds,
  // and a copy from an earlier version (the name on its own line) is still
  // recovered: the text goes back to its own file, no other.
  void recoveredTextIsSavedToItsOwnFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("earlierCopy");
    QTest::newRow("LF and CR in the name") << "tp\nfinal\r.as9" << false;
    QTest::newRow("copy of an earlier version") << "PROG.AS9" << true;
  }

  void recoveredTextIsSavedToItsOwnFile() {
    QFETCH(QString, name);
    QFETCH(bool, earlierCopy);
    const QString other = env_->writeFile("tp", "autre\n");
    const std::string path = env_->writeFile(name, kLoopProgram).toStdString();
    const QString copyPath = env_->stateDir() + "/ETABLI.REC";
    QDir().mkpath(env_->stateDir());
    if (earlierCopy) {
      env_->writeFile(copyPath, QByteArray::fromStdString(path) + "\n* repris\n");
    } else {
      RecoveryCopy copy(copyPath.toStdString(), [&] { return UnsavedText{path, {"* repris"}}; }, nullptr);
      copy.follow();
    }
    dialogs_.answers << QMessageBox::Yes << QMessageBox::Ok;  // recover; the analysis misses END
    MainSession s(dialogs_);
    QCOMPARE(s.win->editor()->textEdit()->toPlainText(), "* repris");
    s.trigger("Enregistrer1");
    QCOMPARE(env_->readFile(QString::fromStdString(path)), QByteArray("* repris\n"));
    QCOMPARE(env_->readFile(other), QByteArray("autre\n"));
  }

  // A copy that cannot be read back is not deleted: it is set aside and
  // the user is told where.
  void unreadableRecoveryCopyIsKeptAndNamed() {
    const QByteArray big(kLargestTextFile + 1, 'x');
    QDir().mkpath(env_->stateDir());
    env_->writeFile(env_->stateDir() + "/ETABLI.REC", big);
    MainSession s(dialogs_);
    const QStringList kept = QDir(env_->stateDir()).entryList({"ETABLI-*.REC"});
    QCOMPARE(kept.size(), 1);
    const QString keptPath = env_->stateDir() + "/" + kept.front();
    QCOMPARE(env_->readFile(keptPath), big);
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Le texte non enregistré à la fin précédente d'ETABLI ne peut pas être "
                                               "récupéré : le fichier « " + env_->stateDir() + "/ETABLI.REC » dépasse 4 Mo, "
                                               "la plus grande taille que lit ETABLI.\nIl est conservé sous « " +
                                               keptPath + " »."});
  }

  // The editor's text stops at what can be saved and recovered: typing and
  // pasting past it are refused with the reason, and the text is saved.
  void editorTextStopsAtTheLargestFile() {
    MainSession s(dialogs_);
    s.open(program_);
    TEditWin* editor = type(s, "");
    // Counted as saved at worst: two bytes for each line end.
    const long largest = kLargestTextFile - RecoveryCopy::kNameRoom;
    const QString line = "* " + QString(60, 'x') + "\n";
    const long lines = (largest - 10) / (line.size() + 1);
    const QString last = "*" + QString(largest - 1 - 2 - lines * (line.size() + 1) - 1, 'y');
    editor->textEdit()->setPlainText(line.repeated(lines) + last);
    type(s, "ab");
    const QString refusal = "Ajout refusé : le texte dépasse 4 Mo, la plus grande taille que lit ETABLI.";
    QCOMPARE(dialogs_.takeTexts(), QStringList{refusal});
    QApplication::clipboard()->setText("cd");
    editor->textEdit()->paste();
    QCOMPARE(dialogs_.takeTexts(), QStringList{refusal});
    QVERIFY(editor->textEdit()->toPlainText().endsWith("ya"));
    editor->MAJSbClick();
    s.trigger("Enregistrer1");
    QVERIFY(dialogs_.takeTexts().filter("ETABLI.SAV").isEmpty());
    TextFile saved;
    QCOMPARE(readTextFile(program_.toStdString(), saved), ReadStatus::Ok);
    QCOMPARE(saved.lines.back(), last.toStdString() + "a");
  }

  void savingKeepsTheEncodingAndLineEnds() {
    // Windows-1252 with CR LF, as written on Windows: "é" is the byte $E9.
    const QString path = env_->writeFile("ANCIEN.AS9", "* programme \xe9" "crit sous Windows\r\n  ORG $FC00\r\n  END\r\n");
    MainSession s(dialogs_);
    s.open(path);
    QVERIFY(s.m.program.PrgOK && s.m.program.EndExiste);
    typeAndUpdate(s, QString::fromUtf8("\r* ça marche"));
    s.trigger("Enregistrer1");
    QCOMPARE(env_->readFile(path),
             QByteArray("* programme \xe9" "crit sous Windows\r\n  ORG $FC00\r\n  END\r\n* \xe7" "a marche\r\n"));
    // The working copy itself is UTF-8 with LF.
    QVERIFY(workingCopy().startsWith(QString::fromUtf8("* programme écrit").toUtf8()));
  }

  // The copies in the state folder are outputs: the analysis and the reset
  // are given the text itself.
  void resetAnalysesTheTextHandedOverAndWritesTheSubstitutedCopy() {
    const QString path = env_->writeFile("CONST.AS9", "VAL EQU $2A\n  ORG $FC00\n  LDA #VAL\n  END\n");
    const QString substituted = env_->stateDir() + "/ETABLI.~AS";
    MainSession s(dialogs_);
    s.open(path);
    QCOMPARE(env_->readFile(substituted), QByteArray("VAL EQU $2A\n  ORG $FC00\n  LDA #$2A\n  END\n"));
    env_->writeFile(env_->stateDir() + "/ETABLI.SAV", "  texte d'une autre session\n");
    QFile::remove(substituted);
    s.trigger("Reset1");
    QVERIFY(s.m.program.PrgOK && s.m.program.EndExiste);
    QCOMPARE(s.m.program.ListeInstr.size(), size_t(4));
    QCOMPARE(env_->readFile(substituted), QByteArray("VAL EQU $2A\n  ORG $FC00\n  LDA #$2A\n  END\n"));
  }

  // An analysis refills the open windows in place: neither is hidden on the
  // way, the listing is the new text's with the line at the program counter
  // selected, the RAM is the fresh image, and the editor keeps the keyboard.
  void analysisRefillsTheOpenWindowsInPlace() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Programme1");
    s.trigger("RAM1");
    auto* listing = s.window<TWinPrg>();
    auto* ram = s.window<TWinRAM>();
    HideCounter hides({listing, ram});
    // A line added at the end, then one above the others: the current line
    // moves down one row.
    const struct {
      QTextCursor::MoveOperation at;
      QString typed, lineText;
      int lineRow;
    } kUpdates[] = {{QTextCursor::End, "\r* une ligne de plus", "* une ligne de plus", 11},
                    {QTextCursor::Start, "* en tête\r", "* en tête", 0}};
    for (const auto& update : kUpdates) {
      s.trigger("Paspas1");
      s.trigger("Paspas1");  // STA $0010 writes 05
      QVERIFY(ram->lineText(0x10).contains("05"));
      TEditWin* editor = type(s, update.typed, update.at);
      editor->MAJSbClick();
      QCOMPARE(hides.count, 0);
      QVERIFY(listing->isVisible() && ram->isVisible());
      QCOMPARE(listing->lineCount(), int(s.m.program.ListeInstr.size()));
      QVERIFY(listing->lineText(update.lineRow).endsWith(update.lineText, Qt::CaseInsensitive));
      QCOMPARE(s.m.regs.Reg_PC_Num, 0xFC00);
      QCOMPARE(listing->list()->currentIndex().row(), s.m.run.currentLineIndex);
      QVERIFY(listing->lineText(s.m.run.currentLineIndex).endsWith("LDA #$05"));
      QVERIFY(ram->lineText(0x10).contains("00"));
      QTRY_COMPARE(QApplication::activeWindow(), editor);
    }
  }

  // The analysis' box hands the keyboard to the main window as it closes:
  // the editor takes it back.
  void editorTakesTheKeyboardBackAfterTheAnalysisBox() {
    MainSession s(dialogs_);
    s.open(program_);
    dialogs_.onMessage = [&s](const ScriptedDialogs::Message&) { s.win->activateWindow(); };
    TEditWin* editor = type(s, "\r  LDZ #1");
    editor->MAJSbClick();
    QCOMPARE(dialogs_.takeTexts(), QStringList{"1 erreur :\nligne 12 : LDZ : mnémonique inconnu. Vouliez-vous dire LDA ?"});
    QTRY_COMPARE(QApplication::activeWindow(), editor);
    QCOMPARE(QApplication::focusWidget(), editor->textEdit());
  }
};

QTEST_MAIN(TestFileCommands)
#include "test_file_commands.moc"
