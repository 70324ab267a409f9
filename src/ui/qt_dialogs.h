// The dialogs of the desktop program: Qt's message boxes, file, font and
// print dialogs, whose buttons Qt's own French translation captions.
#pragma once

#include "ui/dialogs.h"

namespace etabli {

class QtDialogs : public Dialogs {
 public:
  QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                  const QString& text, QMessageBox::StandardButtons buttons,
                                  int helpContext = 0) override;
  QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                       const QString& filter) override;
  QString saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter, const QString& defaultSuffix) override;
  std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) override;
  bool runModal(QDialog& dialog) override;
  // The help window comes with the help pages; until then help opens nothing.
  void showHelpContext(int) override {}
  void showHelpTopic(const QString&) override {}
  bool choosePrinter(QWidget* parent, QPrinter& printer) override;
};

}  // namespace etabli
