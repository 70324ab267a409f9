// Dialogs for window tests: questions are answered from a queue, file
// dialogs from another, and every message is recorded; nothing is modal.
#pragma once

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

#include "ui/dialogs.h"

namespace etabli::test {

class ScriptedDialogs : public Dialogs {
 public:
  struct Message {
    QMessageBox::Icon icon;
    QString title, text;
    QMessageBox::StandardButtons buttons;
    int helpContext;
    QWidget* parent;  // the window the box stands over
  };

  // Answers to the next message boxes, in order. A box with no queued
  // answer gets OK when it has that button, else Cancel, else No, and is
  // counted in `unanswered`.
  QQueue<QMessageBox::StandardButton> answers;
  // Names returned by the next file dialogs ("" = cancelled). An empty
  // queue cancels and counts in `unanswered`.
  QQueue<QString> fileNames;

  // Fonts chosen in the next font dialogs; an empty queue accepts the font
  // the dialog opens on.
  QQueue<QFont> fontAnswers;
  QList<QFont> fontsOffered;

  // PDF files the next print dialogs print to ("" = cancelled). An empty
  // queue cancels and counts in `unanswered`.
  QQueue<QString> pdfFiles;
  // The number of print dialogs opened.
  int printDialogs = 0;

  // Drives the next dialog run modally (shown, not modal); with no driver
  // the dialog is cancelled and counted in `unanswered`.
  std::function<void(QDialog&)> onModal;

  QList<Message> messages;
  // Called as each message box opens, to look at the windows behind it.
  std::function<void(const Message&)> onMessage;
  QStringList fileDialogTitles, fileFilters, proposedNames, helpTopics;
  QList<int> helpContexts;
  int unanswered = 0;

  QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                  const QString& text, QMessageBox::StandardButtons buttons,
                                  int helpContext = 0) override;
  QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                       const QString& filter) override;
  QString saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter, const QString& defaultSuffix) override;
  std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) override;
  bool runModal(QDialog& dialog) override;
  void showHelpContext(int context) override { helpContexts << context; }
  void showHelpTopic(const QString& topic) override { helpTopics << topic; }
  bool choosePrinter(QWidget* parent, QPrinter& printer) override;

  // The texts of the recorded messages, then forgets them.
  QStringList takeTexts();
  void clear();

 private:
  // The answer to the next file dialog, which is recorded.
  QString nextFileName(const QString& title, const QString& filter);
};

}  // namespace etabli::test
