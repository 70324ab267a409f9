/*
 * Shows a list of text lines whose content lives elsewhere: the model stores only a row count and
 * asks three callbacks for a row's text, mark and tool tip whenever the view needs them. The
 * window holds rows only while the program shows it: showing rebuilds the count from the source,
 * hiding empties it, and refill picks between a repaint and a full rebuild. Closing is turned into
 * the closeAsked signal, and the window stays open, whatever the listener then does.
 */
#include "ui/list_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/help_key.h"

namespace etabli {

LineListModel::LineListModel(LineSource source, LineMark marked, LineSource tips, QObject* parent)
    : QAbstractListModel(parent), source_(std::move(source)), marked_(std::move(marked)), tips_(std::move(tips)) {}

// A flat list: only the invalid root index has rows.
int LineListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant LineListModel::data(const QModelIndex& index, int role) const {
  // Rows at or beyond count_ never reach the callbacks.
  if (!index.isValid() || index.row() >= count_) return {};
  switch (role) {
    case Qt::DisplayRole: return source_(index.row());
    // Marked rows show red text on a pale yellow background; marked_ is asked separately for each
    // of the two roles.
    case Qt::ForegroundRole: return marked_(index.row()) ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::BackgroundRole: return marked_(index.row()) ? QVariant(QColor(255, 255, 192)) : QVariant();
    case Qt::ToolTipRole: {
      const QString tip = tips_(index.row());
      // An empty tip gives no tool tip at all rather than an empty one.
      return tip.isEmpty() ? QVariant() : tip;
    }
    default: return {};
  }
}

void LineListModel::setRowCount(int count) {
  // A full reset, so views drop every cached row and ask the callbacks again.
  beginResetModel();
  count_ = count;
  endResetModel();
}


TListWindow::TListWindow(Machine& m, Dialogs& dialogs, const QString& caption, int helpContext, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      m_(m),
      dialogs_(dialogs),
      list_(new TTabListBox(this)),
      model_(new LineListModel([this](int row) { return sourceLine(row); }, [this](int row) { return lineMarked(row); },
                               [this](int row) { return sourceTip(row); },
                               this)) {
  setWindowTitle(caption);
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  list_->setModel(model_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  addHelpKey(this, dialogs_, helpContext);
}

QSize TListWindow::openingSize() const {
  // A window manager's title bar holds an icon and up to three buttons
  // beside the title, in a bold font.
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  // Room for the title: its bold width plus six title-bar heights for the icon and buttons; the
  // window opens at the wider of that and the widest line.
  const int title = QFontMetrics(bold).horizontalAdvance(windowTitle()) + 6 * titleBar;
  return {std::max(list_->widthToShow(widestLine()), title), kClientHeight};
}

int TListWindow::lineCount() const { return model_->rowCount(); }

QString TListWindow::lineText(int row) const { return model_->index(row).data().toString(); }

void TListWindow::refreshLine(int row) {
  // Rows outside the list are ignored.
  if (row < 0 || row >= lineCount()) return;
  // Repaints only that row's rectangle; the callbacks are asked again when it is drawn.
  list_->viewport()->update(list_->visualRect(model_->index(row)));
}

void TListWindow::refreshAllLines() { list_->viewport()->update(); }

void TListWindow::rebuild() { model_->setRowCount(sourceLineCount()); }

void TListWindow::empty() { model_->setRowCount(0); }

void TListWindow::refill() {
  // A hidden window has no rows to refresh. With the same count a repaint is enough; otherwise the
  // model is reset.
  if (!isVisible()) return;
  if (lineCount() == sourceLineCount())
    refreshAllLines();
  else
    rebuild();
}

// A minimised window keeps its lines: only the window commands show and hide.
void TListWindow::showEvent(QShowEvent* event) {
  // Spontaneous events come from the window system, such as a minimise or restore; only a show the
  // program asks for rebuilds the rows.
  if (!event->spontaneous()) rebuild();
  QWidget::showEvent(event);
}

void TListWindow::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) empty();
  QWidget::hideEvent(event);
}

// The window commands of the main window open and close these windows.
void TListWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open; the listener then decides what to do.
  event->ignore();
  emit closeAsked();
}

}  // namespace etabli
