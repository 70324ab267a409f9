#include "ui/controls/tab_list_box.h"

#include <QPainter>
#include <algorithm>
#include <QResizeEvent>
#include <QScrollBar>

namespace etabli {

namespace {

QString trimmedEnds(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].unicode() <= 32) ++first;
  while (last > first && text[last - 1].unicode() <= 32) --last;
  return text.mid(first, last - first);
}

int readPercentage(const QString& value, int previous) {
  bool ok = false;
  const int v = value.toInt(&ok, 10);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(value).toStdString());
  if (v < 0 || v > 200)
    throw EOrderException("Les valeurs de TabPercentages doivent être comprises entre 0 and 200");
  // After a 0 (the end of the stops) no other value may follow.
  if (v <= previous || previous == 0)
    throw EOrderException(" Les valeurs de TabPercentages doivent être en ordre croissant");
  return v;
}

}  // namespace

TabPositions parseTabPercentages(const QString& text) {
  TabPositions tabs{};
  QString rest = text;
  int previous = -1;
  for (int i = 0; i < int(tabs.size()); ++i) {
    rest = trimmedEnds(rest);
    qsizetype cut = rest.indexOf(QLatin1Char(','));
    if (cut < 0) cut = rest.indexOf(QLatin1Char(' '));
    const bool last = cut < 0;
    const QString value = last ? rest : trimmedEnds(rest.left(cut));
    previous = tabs[size_t(i)] = readPercentage(value, previous);
    if (last) break;
    rest = rest.mid(cut + 1);
  }
  return tabs;
}

TTabListBox::TTabListBox(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setItemDelegate(new TabItemDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  setResizeMode(QListView::Adjust);
  // Scrolling by items walks every row at each step; by pixels it does not.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  measureFont();
}

void TTabListBox::setTabPercentages(const QString& text) {
  tabs_ = parseTabPercentages(text);
  viewport()->update();
}

QString TTabListBox::tabPercentages() const {
  QStringList values{QString::number(tabs_[0])};
  for (size_t i = 1; i < tabs_.size() && tabs_[i] != 0; ++i) values << QString::number(tabs_[i]);
  return values.join(QStringLiteral(", "));
}

QVector<int> TTabListBox::tabStops() const { return tabStopsAt(width()); }

QVector<int> TTabListBox::tabStopsAt(int width) const {
  QVector<int> stops;
  for (int percent : tabs_) {
    if (percent <= 0) break;
    stops << width * percent / 100;
  }
  return stops;
}

int TTabListBox::defaultTabWidth() const { return defaultTabWidth_; }

void TTabListBox::measureFont() {
  static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int average = (fontMetrics().horizontalAdvance(kAlphabet) / 26 + 1) / 2;
  defaultTabWidth_ = 8 * average;
}

QVector<int> TTabListBox::columnPositions(const QString& line) const {
  QVector<int> positions;
  for (const TabColumn& column : layoutLine(line)) positions << column.x;
  return positions;
}

QVector<TabColumn> TTabListBox::layoutLineAt(const QString& line, int width) const {
  const QFontMetrics metrics = fontMetrics();
  const QVector<int> stops = tabStopsAt(width);
  QVector<TabColumn> columns;
  int x = 0;
  for (const QString& part : line.split(QLatin1Char('\t'))) {
    if (!columns.isEmpty()) {
      // A tab goes to the first stop past the text, then to the default spacing.
      auto next = std::upper_bound(stops.begin(), stops.end(), x);
      x = next != stops.end() ? *next : (x / defaultTabWidth_ + 1) * defaultTabWidth_;
    }
    columns.append({x, part});
    x += metrics.horizontalAdvance(part);
  }
  return columns;
}

int TTabListBox::chromeWidth() const { return 2 * frameWidth() + verticalScrollBar()->sizeHint().width(); }

int TTabListBox::widthToShow(const QString& line) const {
  // Beside the text: the frame, the delegate's margin, the scroll bar.
  const int around = chromeWidth() + 2 * kTextMargin;
  // Columns a character apart at least.
  const int gap = fontMetrics().averageCharWidth();
  const auto end = [this](const TabColumn& c) { return c.x + fontMetrics().horizontalAdvance(c.text); };
  const auto fits = [&](int width) {
    const QVector<TabColumn> columns = layoutLineAt(line, width);
    const QVector<int> stops = tabStopsAt(width);
    for (qsizetype k = 1; k < columns.size() && k <= stops.size(); ++k)
      if (end(columns[k - 1]) + gap > stops[k - 1]) return false;
    return end(columns.last()) + around <= width;
  };
  // The stops move right as the list widens: the first width that fits is
  // found by walking up from the bare text's, a few hundred short layouts.
  int width = fontMetrics().horizontalAdvance(QString(line).remove(QLatin1Char('\t'))) + around;
  while (!fits(width) && width < kWidestSearched) ++width;
  return width;
}

void TTabListBox::setScrollWidth(int pixels) {
  scrollWidth_ = pixels;
  doItemsLayout();
}

void TTabListBox::setScrollWidthToShow(const QString& line) { setScrollWidth(widthToShow(line) - chromeWidth()); }

// The top line is shown whole, as a list box scrolled by lines shows it.
void TTabListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QListView::scrollTo(index, hint);
  QScrollBar* bar = verticalScrollBar();
  const int rest = bar->value() % kItemHeight;
  if (rest != 0) bar->setValue(bar->value() + kItemHeight - rest);
}

void TTabListBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) measureFont();
  QListView::changeEvent(event);
}

void TTabListBox::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // The stops are percentages of the width: every column moves with it.
  if (event->size().width() != event->oldSize().width()) viewport()->update();
}

TabItemDelegate::TabItemDelegate(TTabListBox* list) : QStyledItemDelegate(list), list_(list) {}

void TabItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString line = opt.text;
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : nullptr;
  if (style) style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

  const bool selected = opt.state & QStyle::State_Selected;
  painter->save();
  painter->setFont(list_->font());
  painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  for (const TabColumn& column : list_->layoutLine(line)) {
    const QRect cell(opt.rect.left() + TTabListBox::kTextMargin + column.x, opt.rect.top(), opt.rect.width(), opt.rect.height());
    painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, column.text);
  }
  painter->restore();
}

// A list view stretches its rows to the visible width; a scroll width makes
// them wider.
QSize TabItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {list_->scrollWidth(), TTabListBox::kItemHeight};
}

}  // namespace etabli
