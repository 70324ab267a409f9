#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QPrinter>

namespace etabli::test {

QMessageBox::StandardButton ScriptedDialogs::ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                 const QString& text, QMessageBox::StandardButtons buttons,
                                                 int helpContext) {
  messages.append({icon, title, text, buttons, helpContext, parent});
  if (onMessage) onMessage(messages.last());
  if (!answers.isEmpty()) return answers.dequeue();
  ++unanswered;
  for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::No})
    if (buttons.testFlag(b)) return b;
  return QMessageBox::NoButton;
}

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const QFont& current) {
  fontsOffered << current;
  return fontAnswers.isEmpty() ? current : fontAnswers.dequeue();
}

QString ScriptedDialogs::nextFileName(const QString& title, const QString& filter) {
  fileDialogTitles << title;
  fileFilters << filter;
  if (fileNames.isEmpty()) {
    ++unanswered;
    return {};
  }
  return fileNames.dequeue();
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& title, const QString&, const QString& filter) {
  return nextFileName(title, filter);
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& title, const QString& proposed,
                                      const QString& filter, const QString&) {
  proposedNames << proposed;
  return nextFileName(title, filter);
}

bool ScriptedDialogs::runModal(QDialog& dialog) {
  dialog.show();
  if (onModal) {
    onModal(dialog);
  } else {
    ++unanswered;
    dialog.reject();
  }
  return dialog.result() == QDialog::Accepted;
}

bool ScriptedDialogs::choosePrinter(QWidget*, QPrinter& printer) {
  ++printDialogs;
  if (pdfFiles.isEmpty()) ++unanswered;
  const QString file = pdfFiles.isEmpty() ? QString() : pdfFiles.dequeue();
  if (file.isEmpty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  return true;
}

QStringList ScriptedDialogs::takeTexts() {
  QStringList texts;
  for (const Message& msg : messages) texts << msg.text;
  messages.clear();
  return texts;
}

void ScriptedDialogs::clear() {
  messages.clear();
  fileDialogTitles.clear();
  proposedNames.clear();
  fileFilters.clear();
  fontAnswers.clear();
  fontsOffered.clear();
  helpTopics.clear();
  helpContexts.clear();
  answers.clear();
  onModal = nullptr;
  onMessage = nullptr;
  fileNames.clear();
  pdfFiles.clear();
  printDialogs = 0;
  unanswered = 0;
}

}  // namespace etabli::test
