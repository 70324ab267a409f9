#include "ui/program_window.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QStatusTipEvent>

#include "assembler/listing.h"
#include "machine/help_contexts.h"
#include "session/session.h"

namespace etabli {

namespace {

constexpr QChar kBreakMark(0x00BB);  // »
// Mark, address, machine code, cycles and source text start at these
// percentages of the list's width.
const QString kTabStops = QStringLiteral("5,15,40,46");
// The widest mark, address, code (five bytes) and cycles, and a source
// line of the longest the listing keeps (40 characters).
const QString kWidestLine =
    QStringLiteral("%1 \tFFFF\tDD DD DD DD DD\t20\tBOUCLE: LDA  [$1234,X] ; compte les tours").arg(kBreakMark);

}  // namespace

TWinPrg::TWinPrg(Machine& m, Dialogs& dialogs, QWidget* parent)
    : TListWindow(m, dialogs, QStringLiteral("Programme"), kHelpProgramWindow, parent) {
  list()->setTabPercentages(kTabStops);
  // Narrowed, the window scrolls over the width its lines open at.
  list()->setScrollWidthToShow(kWidestLine);
  resize(openingSize());
  connect(list(), &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { LBox_PrgDblClick(index.row()); });
  connect(list()->selectionModel(), &QItemSelectionModel::currentChanged, this, &TWinPrg::showReasonOf);
}

int TWinPrg::sourceLineCount() const { return int(m_.program.ListeInstr.size()); }

// Mark and blank, address, machine code, cycles and the source text,
// separated by tabs. Only instructions have code and cycles.
QString TWinPrg::sourceLine(int row) const {
  if (row >= int(m_.program.ListeInstr.size())) return {};
  const TInstr& line = m_.program.ListeInstr[size_t(row)];
  const bool marked = m_.run.BreakAdress != 0 && row == m_.run.BreakIDX;
  const bool code = line.isCode();
  return QString(marked ? kBreakMark : QChar(' ')) + QStringLiteral(" \t") + QString::fromStdString(Adresse(line)) +
         QLatin1Char('\t') + (code ? QString::fromStdString(CodeHexa(line)) : QString()) + QLatin1Char('\t') +
         (code && line.nbCycle > 0 ? QString::number(line.nbCycle) : QString()) + QLatin1Char('\t') +
         QString::fromStdString(line.Instruction);
}

QString TWinPrg::widestLine() const { return kWidestLine; }

// Why the line is wrong; empty for a right one.
QString TWinPrg::sourceTip(int row) const {
  if (row < 0 || row >= int(m_.program.ListeInstr.size())) return {};
  return QString::fromStdString(m_.program.ListeInstr[size_t(row)].reason.text());
}

void TWinPrg::showReasonOf(const QModelIndex& current, const QModelIndex& previous) {
  const QString reason = current.isValid() ? sourceTip(current.row()) : QString();
  if (reason.isEmpty() && (!previous.isValid() || sourceTip(previous.row()).isEmpty())) return;
  showReason(reason);
}

void TWinPrg::showReason(const QString& reason) {
  reasonShown_ = !reason.isEmpty();
  QStatusTipEvent tip(reason);
  QCoreApplication::sendEvent(list(), &tip);
}

void TWinPrg::showNewProgram() {
  // The line the reason was about may be right now.
  if (reasonShown_) showReason({});
  currentLine_ = -1;
  if (isVisible()) rebuild();
}

void TWinPrg::SetSelindex(int index) {
  currentLine_ = index;
  selectCurrentLine();
}

// A hidden window holds no lines: it selects the line once shown.
void TWinPrg::selectCurrentLine() {
  if (currentLine_ < 0 || currentLine_ >= lineCount()) {
    list()->clearSelection();
    return;
  }
  const QModelIndex at = list()->model()->index(currentLine_, 0);
  list()->setCurrentIndex(at);
  list()->scrollTo(at);
}

// Opened (not restored from a minimised state), the window fills itself
// and selects the current line.
void TWinPrg::showEvent(QShowEvent* event) {
  TListWindow::showEvent(event);
  if (!event->spontaneous()) selectCurrentLine();
}

void TWinPrg::LBox_PrgDblClick(int row) {
  if (row < 0 || row >= int(m_.program.ListeInstr.size())) return;
  const int previous = m_.run.BreakIDX;
  if (!toggleBreakpoint(m_, row)) {
    dialogs_.ask(this, QMessageBox::Critical, QStringLiteral("Erreur"),
                 QStringLiteral("La ligne sélectionnée ne pointe pas vers\nune ligne contenant une instruction."),
                 QMessageBox::Ok);
    return;
  }
  refreshLine(previous);
  refreshLine(row);
}

}  // namespace etabli
