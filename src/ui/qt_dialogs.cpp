#include "ui/qt_dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPushButton>

#include "ui/help_window.h"

namespace etabli {
namespace {

// Messages mark their line breaks with "\r".
QString withLineBreaks(QString text) {
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
}

// A box or dialog blocks the windows of its parent, not the help window,
// so that the help its Help button opens can be read while it stays open.
void holdItsWindowOnly(QDialog& dialog) {
  if (dialog.parentWidget()) dialog.setWindowModality(Qt::WindowModal);
}

}  // namespace

QtDialogs::QtDialogs() = default;
QtDialogs::~QtDialogs() = default;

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
  holdItsWindowOnly(box);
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

bool QtDialogs::runModal(QDialog& dialog) {
  holdItsWindowOnly(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::showHelpContext(int context) { helpWindow().showContext(context); }

void QtDialogs::showHelpTopic(const QString& topic) { helpWindow().showTopic(topic); }

THelpWin& QtDialogs::helpWindow() {
  if (!help_) help_ = std::make_unique<THelpWin>();
  return *help_;
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace etabli
