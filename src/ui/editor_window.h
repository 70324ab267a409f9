// The editor "Editeur ETABLI": edits the working copy, colours the source as
// it is loaded and typed, indents new lines, and hands the text over to the
// simulator ("Mise à jour"), which writes the working copy back and has the
// program analysed again. The wrong lines are marked in the margin and
// listed below the text, after each Mise à jour and, while typing, a moment
// after the typing stops (the text analysed alone: the machine keeps its
// program until Mise à jour). At most one editor exists; closing it hides
// it and the next editor command makes a new one.
#pragma once

#include <QDialog>
#include <QMainWindow>

#include <string>
#include <vector>

#include "assembler/analysis.h"
#include "files/text_encoding.h"
#include "machine/machine.h"
#include "session/workspace.h"
#include "ui/asm_text_edit.h"
#include "ui/dialogs.h"
#include "ui/editor_host.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QTimer;
class QToolButton;

namespace etabli {

class AsmHighlighter;
class ErrorList;
class ErrorMargin;
class Settings;

// The search dialog: forward only, case matched on request.
class TFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFindDialog(QWidget* parent);
  QString findText() const;
  bool matchCase() const;

 signals:
  void findNext();

 private:
  QLineEdit* text_;
  QCheckBox* matchCase_;
};

class TEditWin : public QMainWindow {
  Q_OBJECT

 public:
  // Creating the editor loads the working copy (Files::SAVFile).
  TEditWin(Machine& m, Workspace& w, const Settings& settings, EditorHost& host, Dialogs& dialogs,
           QWidget* parent = nullptr);

  // Loads a text file, coloured; false when it cannot be read.
  bool LoadFile(const QString& nom);

  // Update: hands the text over (asking first when nothing changed) and
  // closes the editor when the settings ask for it.
  void MAJSbClick();
  // The question asked before closing with text not handed over: true when
  // the editor may close (the text was handed over, or the user dropped it).
  bool FormCloseQuery();
  // Closes without a question, once FormCloseQuery has agreed.
  void closeDiscarding();
  // The quit button: closes as the window's own close does.
  void EditQuitSBClick() { close(); }

  void Dfaire1Click();
  void Couper1Click();
  void Copier1Click();
  void Coller1Click();
  // Opens the search dialog; the search starts again at the top.
  void Chercher1Click();
  // Finds the next occurrence from the search position.
  void FindDialog1Find(const QString& what, bool matchCase);
  // Help on the selection, or else on the word under the caret: the page of
  // its mnemonic or directive, else the instruction set.
  void SBAideInstrClick();
  // Prints the text, with its colours, where the print dialog says: a
  // printer or a PDF file.
  void EditPrintBtnClick();

  AsmTextEdit* textEdit() const { return EdTxt; }
  // The text, line by line.
  std::vector<std::string> lines() const;
  ErrorMargin* errorMargin() const { return errorMargin_; }
  ErrorList* errorList() const { return errorList_; }
  // Puts the caret at the start of line `line` (from 1) and the keyboard in
  // the text.
  void goToLine(int line);
  // The pause after the last keystroke before the text is analysed.
  static constexpr int kCheckDelayMs = 300;
  TFindDialog* findDialog() const { return FindDialog1; }
  // Status panel i: 0 "Modifié", 1 "INS", 2 "NUM", 3 line number.
  QString statusPanel(int i) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createActions();
  void createButtons();
  void createStatusLine();
  // Writes the text to the working copy and has it analysed; false (with
  // the error box) when it could not be written.
  bool handOver();
  void FormClose();
  // The margin and the list show `errors`, found in `text`.
  void showErrors(const std::vector<LineError>& errors, std::vector<std::string> text);
  // The analysis of the text as it stands, once the typing has paused.
  void checkText();
  void refreshToggles();
  void showContextMenu(const QPoint& at);
  void printTo(QPrinter& printer);
  // "ETABLI le :" + today's date + the file name.
  QString printJobName() const;
  QMessageBox::StandardButton question(const QString& text, QMessageBox::StandardButtons buttons);

  Machine& m_;
  Workspace& w_;
  const Settings& settings_;
  EditorHost& host_;
  Dialogs& dialogs_;
  AsmTextEdit* EdTxt;
  AsmHighlighter* highlighter_;
  ErrorMargin* errorMargin_;
  ErrorList* errorList_;
  QTimer* checkTimer_;
  // The text the margin and the list were last given errors for.
  std::vector<std::string> checkedText_;
  TFindDialog* FindDialog1;
  QLabel* panels_[4];
  QAction* aideInstr_ = nullptr;
  TextEncoding encoding_ = TextEncoding::Utf8;
  LineEnd lineEnd_ = LineEnd::LF;
  int poscurseur = 0;
  bool placed_ = false, closeAgreed_ = false;
};

}  // namespace etabli
