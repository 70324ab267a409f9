// TTabListBox: a list of one-line texts whose tab characters align on stops
// given in percent of the list's width, so that the columns follow the
// window when it is resized. Items are 13 pixels high; lines come from a
// model, so a list of 64 K lines costs nothing until it is painted.
#pragma once

#include <QListView>
#include <QStyledItemDelegate>
#include <QVector>
#include <array>
#include <stdexcept>

namespace etabli {

// Tab positions out of range or out of order.
class EOrderException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};
// A tab position that is not a decimal integer.
class EConvertError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One tab-separated part of a line and where it starts.
struct TabColumn {
  int x;
  QString text;
};

// Up to ten positions in percent of the width, 0 ends the list.
using TabPositions = std::array<int, 10>;

// Reads "12,40,100" (commas or blanks between values). Throws
// EOrderException or EConvertError; values beyond the tenth are ignored.
TabPositions parseTabPercentages(const QString& text);

class TTabListBox : public QListView {
  Q_OBJECT

 public:
  static constexpr int kItemHeight = 13;
  // Where a line's text starts in its row.
  static constexpr int kTextMargin = 2;

  explicit TTabListBox(QWidget* parent = nullptr);

  // Throws as parseTabPercentages; the previous stops stay in force then.
  void setTabPercentages(const QString& text);
  // The first position and each following non-zero one, joined by ", ".
  QString tabPercentages() const;
  // The stops in pixels for the present width (empty: default spacing).
  QVector<int> tabStops() const;
  // The spacing of the default stops: 32 dialog units (8 average characters).
  int defaultTabWidth() const;
  // Where a text starting at x = 0 puts each of its tab-separated parts.
  QVector<TabColumn> layoutLine(const QString& line) const { return layoutLineAt(line, width()); }
  QVector<int> columnPositions(const QString& line) const;
  // The narrowest list in which every part of `line` starts at its own stop,
  // a character past the end of the part before, and the whole line shows
  // beside the vertical scroll bar.
  int widthToShow(const QString& line) const;

  // The width the lines may scroll over (0: the visible width).
  void setScrollWidth(int pixels);
  int scrollWidth() const { return scrollWidth_; }
  // Rows as wide as a list that shows `line` whole (widthToShow) shows them.
  void setScrollWidthToShow(const QString& line);

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void measureFont();
  // The frame and the vertical scroll bar.
  int chromeWidth() const;
  QVector<int> tabStopsAt(int width) const;
  QVector<TabColumn> layoutLineAt(const QString& line, int width) const;

  static constexpr int kWidestSearched = 4000;

  TabPositions tabs_{};
  int scrollWidth_ = 0;
  int defaultTabWidth_ = 1;
};

// Paints one line of a TTabListBox with its tabs expanded.
class TabItemDelegate : public QStyledItemDelegate {
 public:
  explicit TabItemDelegate(TTabListBox* list);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TTabListBox* list_;
};

}  // namespace etabli
