// Where the main window and its tool windows go: the height rule, the
// register window under the frame, the tool windows opened and closed from
// the Windows menu at their recorded places, and Arrange.
#include <QScreen>
#include <QStyle>

#include "settings/settings.h"
#include "ui/editor_window.h"
#include "ui/list_window.h"
#include "ui/main_window.h"
#include "ui/memory_window.h"
#include "ui/pia_window.h"
#include "ui/program_window.h"
#include "ui/register_window.h"
#include "ui/screen_place.h"

namespace etabli {
namespace {

constexpr int kWindowHeight = 126;  // the main window's frame, fixed

// Places frames left to right from a top-left corner, beginning a new row
// under the tallest of the row when a frame would pass the right edge.
class RowTiler {
 public:
  RowTiler(int top, int right) : y_(top), rowBottom_(top), right_(right) {}
  QPoint place(QSize frame) {
    if (x_ > 0 && x_ + frame.width() > right_) {
      x_ = 0;
      y_ = rowBottom_;
    }
    const QPoint at(x_, y_);
    x_ += frame.width();
    rowBottom_ = std::max(rowBottom_, y_ + frame.height());
    return at;
  }

 private:
  int x_ = 0, y_, rowBottom_, right_;
};

}  // namespace

ArrangeLayout arrangeWindows(const ArrangeInput& in) {
  RowTiler tiler(in.mainFrame.bottom() + 1, in.screenWidth);
  ArrangeLayout out;
  out.registers = tiler.place(in.registers);
  // The program window and the PIA panel under it make one column.
  if (!in.program.isEmpty() || !in.pia.isEmpty()) {
    const QSize column(std::max(in.program.width(), in.pia.width()),
                       std::max(in.program.height(), 0) + std::max(in.pia.height(), 0));
    out.program = tiler.place(column);
    out.pia = out.program + QPoint(0, std::max(in.program.height(), 0));
  }
  for (auto [size, place] : {std::pair{in.ram, &out.ram}, {in.rom, &out.rom}, {in.editor, &out.editor}})
    if (!size.isEmpty()) *place = tiler.place(size);
  return out;
}

// The window commands: menu item, position keys (by default, the place
// Arrange gives the window), size keys (none for a window of a fixed size;
// by default the size it opens at), and the key that records the window as
// open.
struct TWinMain::ToolWindowEntry {
  const char* action;
  Key x, y;
  bool sized;
  Key width, height;
  Key open;
};

QWidget* TWinMain::toolWindow(ToolWindow w) const {
  QWidget* const windows[] = {prgWin_, ramWin_, romWin_, piaWin_};
  return windows[int(w)];
}

const TWinMain::ToolWindowEntry& TWinMain::entry(ToolWindow w) const {
  static const ToolWindowEntry kEntries[] = {
      {"Programme1", Key::ProgramX, Key::ProgramY, true, Key::ProgramWidth, Key::ProgramHeight, Key::ProgramOpen},
      {"RAM1", Key::RamX, Key::RamY, true, Key::RamWidth, Key::RamHeight, Key::RamOpen},
      {"ROM1", Key::RomX, Key::RomY, true, Key::RomWidth, Key::RomHeight, Key::RomOpen},
      {"PIA1", Key::PiaX, Key::PiaY, false, {}, {}, Key::PiaOpen},
  };
  return kEntries[int(w)];
}

void TWinMain::applyHeightRule() {
  // The whole frame is 126 pixels high, whatever the title bar takes.
  const int frame = frameGeometry().height() - geometry().height();
  setFixedHeight(kWindowHeight - frame);
}

int TWinMain::belowFrame() const { return frameGeometry().bottom() + 1; }

// A window manager frames the window a moment after it is shown: once its
// frame is known, the height rule and the register window's place follow it.
void TWinMain::placeUnderFrame() {
  applyHeightRule();
  regWin_->move(1, belowFrame());
}

void TWinMain::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  if (!framed_ && frameGeometry().height() > geometry().height()) {
    framed_ = true;
    placeUnderFrame();
  }
}

void TWinMain::toggleWindow(ToolWindow w) {
  const ToolWindowEntry& e = entry(w);
  QWidget* window = toolWindow(w);
  if (w == ToolWindow::Programme) {
    // Either way the program window loses its breakpoint.
    m_.run.BreakAdress = 0;
    m_.run.BreakIDX = 0;
    showBreakpoint(0);
  }
  const bool open = !isOpen(w);
  windowOpen_[int(w)] = open;
  act(e.action)->setChecked(open);
  if (!open) {
    window->hide();
  } else {
    // A recorded place and size, on a screen and within what the window allows.
    QSize size = window->size();
    if (e.sized) {
      const QSize opening = static_cast<TListWindow*>(window)->openingSize();
      size = QSize(int(settings_.recorded(e.width).value_or(opening.width())),
                   int(settings_.recorded(e.height).value_or(opening.height())));
    }
    const QPoint arranged = arrangedPlace(w);
    const QRect place = placeOnScreens(
        {int(settings_.recorded(e.x).value_or(arranged.x())), int(settings_.recorded(e.y).value_or(arranged.y()))},
        size, window->minimumSizeHint(), screenAreas());
    if (e.sized) window->resize(place.size());
    window->move(place.topLeft());
    window->show();
  }
}

bool TWinMain::isOpen(ToolWindow w) const { return windowOpen_[int(w)]; }

void TWinMain::closeListWindows() {
  for (ToolWindow w : kListWindows)
    if (isOpen(w)) toggleWindow(w);
}

void TWinMain::restoreRecordedWindows() {
  for (ToolWindow w : kToolWindows) {
    if (settings_.flag(entry(w).open) && !isOpen(w)) toggleWindow(w);
  }
}

QSize TWinMain::frameSize(ToolWindow w) const {
  const QWidget* window = toolWindow(w);
  if (window->isVisible() && window->frameGeometry() != window->geometry()) return window->frameGeometry().size();
  // A window not framed yet (not shown, or shown a moment ago) takes the
  // register window's borders or, before that one is framed, a title bar's
  // height and a border.
  QSize borders = regWin_->frameGeometry().size() - regWin_->size();
  if (borders.isNull()) borders = QSize(4, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
  return window->size() + borders;
}

ArrangeInput TWinMain::arrangeInput() const {
  ArrangeInput in;
  in.registers = regWin_->frameGeometry().size();
  in.screenWidth = screen()->geometry().width();
  in.mainFrame = frameGeometry();
  return in;
}

QPoint TWinMain::placeIn(const ArrangeLayout& layout, ToolWindow w) {
  const QPoint ArrangeLayout::*const places[] = {&ArrangeLayout::program, &ArrangeLayout::ram, &ArrangeLayout::rom,
                                                 &ArrangeLayout::pia};
  return layout.*places[int(w)];
}

QSize& TWinMain::sizeIn(ArrangeInput& in, ToolWindow w) {
  QSize ArrangeInput::*const sizes[] = {&ArrangeInput::program, &ArrangeInput::ram, &ArrangeInput::rom,
                                        &ArrangeInput::pia};
  return in.*sizes[int(w)];
}

// With every window open, so that windows opened one after the other do
// not cover each other.
QPoint TWinMain::arrangedPlace(ToolWindow w) const {
  ArrangeInput in = arrangeInput();
  for (ToolWindow t : kToolWindows) sizeIn(in, t) = frameSize(t);
  return placeIn(arrangeWindows(in), w);
}

void TWinMain::Arranger1Click() {
  move(x(), 1);
  ArrangeInput in = arrangeInput();
  for (ToolWindow w : kToolWindows)
    if (isOpen(w)) sizeIn(in, w) = frameSize(w);
  if (editor() && !(editor_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
    in.editor = editor_->frameGeometry().size();
  const ArrangeLayout layout = arrangeWindows(in);
  regWin_->move(layout.registers);
  for (ToolWindow w : kToolWindows)
    if (isOpen(w)) toolWindow(w)->move(placeIn(layout, w));
  if (!in.editor.isEmpty()) editor_->move(layout.editor);
}

// What Options > Sauver records of the windows: which are open, and where
// the open ones and the editor stand.
void TWinMain::recordWindowPlaces(Settings& settings) const {
  // In the order the file has always had them.
  for (ToolWindow w : {ToolWindow::Programme, ToolWindow::ROM, ToolWindow::RAM, ToolWindow::PIA})
    settings.setFlag(entry(w).open, isOpen(w));
  for (ToolWindow w : kToolWindows) {
    const ToolWindowEntry& e = entry(w);
    if (!isOpen(w)) continue;  // closed windows keep their recorded place
    const QWidget* window = toolWindow(w);
    settings.setNumber(e.x, window->x());
    settings.setNumber(e.y, window->y());
    if (!e.sized) continue;
    settings.setNumber(e.width, window->width());
    settings.setNumber(e.height, window->height());
  }
  if (const TEditWin* ed = editor()) {
    settings.setNumber(Key::EditorX, ed->x());
    settings.setNumber(Key::EditorY, ed->y());
    settings.setNumber(Key::EditorHeight, ed->height());
    settings.setNumber(Key::EditorWidth, ed->width());
  }
}

}  // namespace etabli
