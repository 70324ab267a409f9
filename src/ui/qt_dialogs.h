// The dialogs of the desktop program: Qt's message boxes, file, font and
// print dialogs, whose buttons Qt's own French translation captions, and the
// program's one help window.
#pragma once

#include <memory>

#include "ui/dialogs.h"

namespace etabli {

class THelpWin;

class QtDialogs : public Dialogs {
 public:
  QtDialogs();
  ~QtDialogs() override;

  QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                  const QString& text, QMessageBox::StandardButtons buttons,
                                  int helpContext = kNoHelp) override;
  QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                       const QString& filter) override;
  QString saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter, const QString& defaultSuffix) override;
  std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) override;
  bool runModal(QDialog& dialog) override;
  // Both open the one help window, made at the first call, then shown
  // again and raised.
  void showHelpContext(int context) override;
  void showHelpTopic(const QString& topic) override;
  bool choosePrinter(QWidget* parent, QPrinter& printer) override;

 private:
  THelpWin& helpWindow();

  std::unique_ptr<THelpWin> help_;
};

}  // namespace etabli
