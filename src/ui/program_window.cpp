#include "ui/program_window.h"

#include <QCoreApplication>
#include <QStatusTipEvent>

#include "assembler/listing.h"

namespace etabli {

namespace {

constexpr int kHelpContext = 16;
constexpr QChar kBreakMark(0x00BB);  // »

}  // namespace

TWinPrg::TWinPrg(Machine& m, Dialogs& dialogs, QWidget* parent)
    : TListWindow(m, dialogs, QStringLiteral("Programme"), 156, kHelpContext, parent) {
  list()->setTabPercentages(QStringLiteral("12,40,100"));
  list()->setScrollWidth(400);
  connect(list(), &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { LBox_PrgDblClick(index.row()); });
  connect(list()->selectionModel(), &QItemSelectionModel::currentChanged, this, &TWinPrg::showReasonOf);
}

int TWinPrg::sourceLineCount() const { return int(m_.program.ListeInstr.size()); }

// Mark and blank, tab, address, tab, instruction.
QString TWinPrg::sourceLine(int row) const {
  if (row >= int(m_.program.ListeInstr.size())) return {};
  const TInstr& line = m_.program.ListeInstr[size_t(row)];
  const bool marked = m_.run.BreakAdress != 0 && row == m_.run.BreakIDX;
  return QString(marked ? kBreakMark : QChar(' ')) + QStringLiteral(" \t") + QString::fromStdString(Adresse(line)) +
         QLatin1Char('\t') + QString::fromStdString(line.Instruction);
}

// Why the line is wrong; empty for a right one.
QString TWinPrg::sourceTip(int row) const {
  if (row < 0 || row >= int(m_.program.ListeInstr.size())) return {};
  return QString::fromStdString(m_.program.ListeInstr[size_t(row)].Raison.text());
}

void TWinPrg::showReasonOf(const QModelIndex& current, const QModelIndex& previous) {
  const QString reason = current.isValid() ? sourceTip(current.row()) : QString();
  if (reason.isEmpty() && (!previous.isValid() || sourceTip(previous.row()).isEmpty())) return;
  QStatusTipEvent tip(reason);
  QCoreApplication::sendEvent(list(), &tip);
}

void TWinPrg::SetSelindex(int index) {
  if (index < 0 || index >= lineCount()) {
    list()->clearSelection();
    return;
  }
  const QModelIndex at = list()->model()->index(index, 0);
  list()->setCurrentIndex(at);
  list()->scrollTo(at);
}

void TWinPrg::LBox_PrgDblClick(int row) {
  if (row < 0 || row >= int(m_.program.ListeInstr.size())) return;
  const TInstr& line = m_.program.ListeInstr[size_t(row)];
  if (!line.isCode()) {
    dialogs_.ask(this, QMessageBox::Critical, QStringLiteral("Erreur"),
                 QStringLiteral("La ligne sélectionnée ne pointe pas vers\nune ligne contenant une instruction."),
                 QMessageBox::Ok);
  } else {
    const int previous = m_.run.BreakIDX;
    const uint16_t a = line.address;
    // The marked line again removes the breakpoint; 0 stands for none.
    if (a == m_.run.BreakAdress) {
      m_.run.BreakAdress = 0;
      m_.run.BreakIDX = 0;
    } else {
      m_.run.BreakAdress = a;
      m_.run.BreakIDX = a != 0 ? row : 0;
    }
    refreshLine(previous);
    refreshLine(row);
  }
  m_.ui().breakpointChanged(m_.run.BreakAdress);
}

}  // namespace etabli
