// The file commands: new, open, reopen the previous file, save, save as, the
// close question and the record of the current file for the next run. Text
// moves between the user's files and the working copy (Files::SAVFile), which
// the editor reads and whose text the analysis is given; a file is saved back in the encoding and line
// ends it was read with.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "files/text_encoding.h"
#include "machine/machine.h"
#include "session/workspace.h"
#include "settings/settings_table.h"
#include "ui/dialogs.h"

class QWidget;

namespace etabli {

// What the file commands ask of the main window.
class FileCommandHost {
 public:
  virtual ~FileCommandHost() = default;
  // Closes an open editor, which asks about text not handed over; false
  // when the user keeps it open.
  virtual bool closeEditor() = 0;
  virtual void openEditor() = 0;
  // Closes the open program, RAM and ROM windows through their commands.
  virtual void closeListWindows() = 0;
  // Opens the windows that the settings record as open.
  virtual void restoreRecordedWindows() = 0;
  // The name or the modified mark changed (status panels 2 and 3).
  virtual void fileStateChanged() = 0;
};

// Lets `edit` change the settings and writes them to the settings file; a
// failure is reported in French and leaves both the file and `settings` as
// they were.
bool writeSettings(const std::string& iniPath, Settings& settings, Dialogs& dialogs, QWidget* parent,
                   const std::function<void(Settings&)>& edit);

// Writes `text` as the working copy (ETABLI.SAV) and keeps its lines, as
// reading the copy gives them, for the analysis; false, with the reason in
// French, when it cannot be written (the text kept stays the previous one).
bool saveWorkingCopy(Files& files, const TextFile& text, std::string& reason);
// Loads the working copy's text into the machine (OuvrirFile), then writes
// the substituted copy (ETABLI.~AS) beside it for the user to read. What
// the analysis has to say comes in one box over `boxParent`: every wrong
// line, or else its message (END absente).
void analyseWorkingCopy(Machine& m, const Workspace& w, Dialogs& dialogs, QWidget* boxParent);

class FileCommands {
 public:
  FileCommands(Machine& m, Workspace& w, Settings& settings, Dialogs& dialogs, FileCommandHost& host,
               QWidget* window);

  // Status panel 2: the current file's name without its folder.
  QString fileName() const;
  bool untitled() const { return w_.files.NomFichierASM == kUntitledName; }
  // Status panel 3: the working copy differs from the named file.
  bool modified() const { return modified_; }
  void setModified(bool modified);
  // A text was begun (new) or opened since start-up: the working copy holds it.
  bool hasText() const { return hasText_; }

  void Nouveau1Click();
  void Ouvrir1Click();
  void OldFileClick();
  // Both return whether the text was written.
  bool Enregistrer1Click();
  bool Enregistrersous1Click();
  // The file named by the parameters (a path with blanks may arrive split).
  void openFromCommandLine(const QStringList& params);
  // The main window's question about unsaved text; false keeps it open.
  bool FormCloseQuery();
  // Takes back a text a previous run left unsaved, as the modified text of
  // its file; false when the working copy cannot be written.
  bool recover(const std::string& fileName, const std::vector<std::string>& lines);
  // ANCIEN F1 := the current file, unless the text is untitled.
  void recordPreviousFile();

 private:
  // Reads `path`, then replaces the working copy and analyses it; false
  // (with nothing changed) when the file cannot be read or the user stops.
  bool openFile(const QString& path, const QString& unreadableMessage);
  // Asks whether to save the modified text first; false when the command
  // must stop (cancelled, or the save did not happen).
  bool saveChangesFirst(QMessageBox::StandardButtons buttons);
  bool writeWorkingCopy(const TextFile& text);
  bool copyWorkingCopyTo(const QString& path);
  // Asks before saving `text` to `path` in Windows-1252 when the code page
  // lacks some of its characters; Yes turns the file to UTF-8. False when
  // the save is cancelled.
  bool keepWindows1252(const QString& path, const TextFile& text);
  void error(const QString& text);

  Machine& m_;
  Workspace& w_;
  Settings& settings_;
  Dialogs& dialogs_;
  FileCommandHost& host_;
  QWidget* window_;
  bool modified_ = false;
  bool hasText_ = false;
  TextEncoding encoding_ = TextEncoding::Utf8;
  LineEnd lineEnd_ = LineEnd::LF;
};

}  // namespace etabli
