#include "ui/qt_dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPushButton>

namespace etabli {
namespace {

// Messages mark their line breaks with "\r".
QString withLineBreaks(QString text) {
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
}

}  // namespace

QMessageBox::StandardButton QtDialogs::ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           int helpContext) {
  QMessageBox box(icon, title, withLineBreaks(text), buttons, parent);
  if (helpContext > 0) {
    // The Help button opens the page and leaves the question open.
    QPushButton* help = box.addButton(QMessageBox::Help);
    QObject::disconnect(help, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(help, &QPushButton::clicked, [this, helpContext] { showHelpContext(helpContext); });
  }
  return QMessageBox::StandardButton(box.exec());
}

QString QtDialogs::openFileName(QWidget* parent, const QString& title, const QString& dir, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                                const QString& filter, const QString& defaultSuffix) {
  QFileDialog dialog(parent, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultSuffix);
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                               : QString();
}

std::optional<QFont> QtDialogs::chooseFont(QWidget* parent, const QFont& current) {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, current, parent, "Police");
  return ok ? std::optional<QFont>(font) : std::nullopt;
}

bool QtDialogs::runModal(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace etabli
