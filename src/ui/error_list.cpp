/*
 * Builds the list of wrong lines under the editor: a label whose Alt mnemonic moves focus to a
 * list widget, and one row per error that keeps its 1-based line in Qt::UserRole. A click or
 * activation on a row sends that line through lineChosen. showErrors rebuilds the rows, sets the
 * title and sizes the list to at most five rows. The widget is shown only while there is at least
 * one error.
 */
#include "ui/error_list.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

namespace etabli {

namespace {

// Rows shown before the list scrolls: the text keeps the window's height.
constexpr int kVisibleRows = 5;

}  // namespace

ErrorList::ErrorList(QWidget* parent) : QWidget(parent), title_(new QLabel(this)), rows_(new QListWidget(this)) {
  setObjectName(QStringLiteral("errorList"));
  rows_->setObjectName(QStringLiteral("errorRows"));
  rows_->setAccessibleName(QStringLiteral("Erreurs du programme"));
  rows_->setAccessibleDescription(QStringLiteral("Une ligne par erreur ; Entrée mène à sa ligne dans le texte"));
  rows_->setFocusPolicy(Qt::StrongFocus);
  title_->setBuddy(rows_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  layout->addWidget(title_);
  layout->addWidget(rows_);
  // Both a click and an activation such as Enter read the line number that showErrors stored in
  // the row's UserRole.
  const auto choose = [this](const QModelIndex& row) { emit lineChosen(row.data(Qt::UserRole).toInt()); };
  connect(rows_, &QAbstractItemView::clicked, this, choose);
  connect(rows_, &QAbstractItemView::activated, this, choose);
  // Stays hidden until showErrors is given at least one error.
  hide();
}

void ErrorList::showErrors(const std::vector<LineError>& errors) {
  rows_->clear();
  for (const LineError& error : errors) {
    const QString text = QStringLiteral("ligne %1 : %2").arg(error.line).arg(QString::fromStdString(error.reason));
    auto* row = new QListWidgetItem(text, rows_);
    row->setData(Qt::UserRole, error.line);
    row->setToolTip(text);
  }
  const int count = int(errors.size());
  title_->setText(count == 1 ? QStringLiteral("1 e&rreur") : QStringLiteral("%1 e&rreurs").arg(count));
  // The first row's height stands for every row, and the max with 1 keeps each row at least 1 px.
  // For example, 8 errors of 18 px in a 1 px frame give min(8, 5) * 18 + 2 = 92 px, plus the
  // scroll bar's height.
  const int rowHeight = rows_->sizeHintForRow(0);
  // Room for a horizontal scroll bar, which a long reason brings.
  rows_->setFixedHeight(std::min(count, kVisibleRows) * std::max(rowHeight, 1) + 2 * rows_->frameWidth() +
                        rows_->horizontalScrollBar()->sizeHint().height());
  setVisible(count > 0);
}

// The label's text carries the '&' of the Alt+R mnemonic, which is removed so the caller gets
// plain text such as "3 erreurs".
QString ErrorList::title() const { return title_->text().remove(QLatin1Char('&')); }

}  // namespace etabli
