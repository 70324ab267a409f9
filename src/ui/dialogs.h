// The questions and messages the windows put to the user, and the help
// viewer, behind one small interface so that window tests can answer them
// without a modal box.
#pragma once

#include <QFont>
#include <QMessageBox>
#include <QString>

#include <optional>

#include "machine/help_contexts.h"

class QDialog;
class QPrinter;
class QWidget;

namespace etabli {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message box; returns the button pressed. `helpContext` > 0 adds a
  // Help button that opens that help page.
  virtual QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          int helpContext = kNoHelp) = 0;
  // A file dialog: an empty result means cancelled.
  virtual QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                               const QString& filter) = 0;
  virtual QString saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                               const QString& filter, const QString& defaultSuffix) = 0;
  // The font dialog, opened on `current`: the font chosen, or nothing when
  // cancelled.
  virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) = 0;
  // Runs one of the program's own dialogs modally: true when it closes with
  // OK. Tests drive the dialog instead.
  virtual bool runModal(QDialog& dialog) = 0;
  // The help: a context number or a named topic ("HM_LDA").
  virtual void showHelpContext(int context) = 0;
  virtual void showHelpTopic(const QString& topic) = 0;
  // The print dialog on `printer` (a printer, or a PDF file): true when
  // the user chose to print.
  virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
};

}  // namespace etabli
