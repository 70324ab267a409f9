// What the program, RAM and ROM windows share: a tool window filled by one
// TTabListBox whose lines are built from the machine when the window is
// shown, and emptied when it is hidden.
#pragma once

#include <QAbstractListModel>
#include <QWidget>
#include <functional>

#include "machine/machine.h"
#include "ui/controls/tab_list_box.h"
#include "ui/dialogs.h"

namespace etabli {

// Rows whose texts (and tooltips) are asked for when they are shown; a
// marked row is drawn in the mark colours.
class LineListModel : public QAbstractListModel {
 public:
  using LineSource = std::function<QString(int)>;
  using LineMark = std::function<bool(int)>;
  LineListModel(LineSource source, LineMark marked, LineSource tips, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void setRowCount(int count);

 private:
  LineSource source_;
  LineMark marked_;
  LineSource tips_;
  int count_ = 0;
};

class TListWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientHeight = 163;

  TTabListBox* list() const { return list_; }
  // The client size the window opens at: its widest line whole, its title
  // readable beside the buttons of a window manager's title bar.
  QSize openingSize() const;
  // The rows the list holds now (0 while the window is hidden).
  int lineCount() const;
  QString lineText(int row) const;
  bool lineIsMarked(int row) const { return lineMarked(row); }
  // Fills the list from the machine, or empties it.
  void rebuild();
  void empty();
  // The machine's lines changed: an open window with as many lines only
  // paints them again (its place and selection stay), else it is filled
  // again. A hidden window fills itself when shown.
  void refill();

 signals:
  // The window's close button: the main window closes it as its menu item
  // does (a window manager may show that button whatever the window asks).
  void closeAsked();

 protected:
  // A window of another kind sizes itself once its list is set up, from
  // openingSize().
  TListWindow(Machine& m, Dialogs& dialogs, const QString& caption, int helpContext, QWidget* parent);
  // A line as wide as the widest the window shows.
  virtual QString widestLine() const = 0;
  // The number of lines the machine gives, the text of one of them and its
  // tooltip (none by default).
  virtual int sourceLineCount() const = 0;
  virtual QString sourceLine(int row) const = 0;
  // Whether a line is drawn marked (none by default).
  virtual bool lineMarked(int /*row*/) const { return false; }
  virtual QString sourceTip(int /*row*/) const { return {}; }
  // The lines are read from the machine when painted: a changed line only
  // needs painting again (a model change would lay the whole list out).
  void refreshLine(int row);
  void refreshAllLines();

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  Machine& m_;
  Dialogs& dialogs_;

 private:
  TTabListBox* list_;
  LineListModel* model_;
};

}  // namespace etabli
