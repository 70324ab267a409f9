/*
 * Builds and runs the register window. The constructor creates one borderless, read-only field per
 * register at its design place, and registers A, B, S, U, X and Y as editable, each with a getter
 * and a setter closure over the machine. FormPaint writes every field from the machine and marks
 * what differs from the registers before the last change. paintEvent draws the boxes, the UAL and
 * the CC bit names around the fields. Font changes go through setRegisterFont, which places the
 * fields again. Editing runs from a double-click through startEditing to NewValRegSBClick, which
 * commits all editable fields at once.
 */
#include "ui/register_window.h"

#include <algorithm>
#include <cstdlib>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <qdrawutil.h>

#include "machine/conversions.h"
#include "machine/help_contexts.h"
#include "settings/settings_table.h"
#include "ui/controls/drawn_icons.h"
#include "ui/controls/hint.h"
#include "ui/controls/upper_case_validator.h"
#include "ui/help_key.h"
#include "ui/screen_place.h"

namespace etabli {

namespace {

const QColor kNameColor(0, 0, 128);
const QColor kBitNameColor(128, 0, 0);
const QColor kUalColor(255, 255, 0);
// Ordered from the top bit down, since drawCcBitNames pairs each name with a bit one lower than
// the one before.
const char* const kCcBitNames[] = {"E", "F", "H", "I", "N", "Z", "V", "C"};
// Where a borderless edit field starts drawing its text.
constexpr int kFieldTextInset = 2;

QString hex(long value, int digits) { return QString::fromStdString(Hex(int32_t(value), digits)); }

QFont labelFont(int points) {
  QFont font(QStringLiteral("Arial"), points);
  font.setBold(true);
  return font;
}

// Fills a triangle 6 pixels long and 7 wide, in the pen's colour, with its tip at `tip` and
// pointing away from `from`. Callers stop the shaft 5 pixels short so that the head covers its
// end.
void drawArrowHead(QPainter& p, QPointF tip, QPointF from) {
  const QPointF dir = (tip - from) / std::hypot(tip.x() - from.x(), tip.y() - from.y());
  const QPointF side(-dir.y(), dir.x());
  p.setBrush(p.pen().color());
  p.drawPolygon(QPolygonF({tip, tip - dir * 6 + side * 3.5, tip - dir * 6 - side * 3.5}));
}

}  // namespace

bool TesteHex(const QString& s, int n) {
  // rightJustified pads but never truncates, so a text longer than n is still checked whole. An
  // empty text becomes n zeros and passes, and the commit then takes it as 0.
  const QString padded = s.rightJustified(n, QLatin1Char('0'));
  return std::all_of(padded.begin(), padded.end(), [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
  });
}

// The low byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue. Bits above 23 are dropped.
QColor colorFromColorRef(long value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

long colorRefFromColor(const QColor& color) { return color.red() | color.green() << 8 | color.blue() << 16; }

QFont registerFontFromSettings(const Settings& settings) {
  return QFont(QString::fromStdString(settings.text(Key::RegisterFont)), int(settings.number(Key::RegisterFontSize)));
}

QColor registerColorFromSettings(const Settings& settings) {
  return colorFromColorRef(settings.number(Key::RegisterColor));
}

void RegisterField::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

void RegisterField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  emit focusEntered();
}

TuPWin::TuPWin(Machine& m, const Settings& settings, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      m_(m),
      dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Architecture interne du 6809"));
  setHint(this, QStringLiteral("Fenêtre Architecture"));
  resize(kClientWidth, kClientHeight);

  // Each field gets a name, its design left, top and width, the digit count it holds (0 keeps the
  // line edit's default limit, used for the instruction text) and its status hint.
  Lbl_Reg_PC = addField("Lbl_Reg_PC", 88, 11, 89, 4, QStringLiteral("Contenu du compteur de programme"));
  Lbl_Reg_Instr = addField("Lbl_Reg_Instr", 8, 47, 201, 0, QStringLiteral("Prochaine instruction"));
  Lbl_Reg_S = addField("Lbl_Reg_S", 32, 84, 80, 4, QStringLiteral("Contenu du pointeur de pile S"));
  Lbl_Reg_U = addField("Lbl_Reg_U", 136, 84, 80, 4, QStringLiteral("Contenu du compteur de pile U"));
  Lbl_Reg_A = addField("Lbl_Reg_A", 32, 140, 49, 2, QStringLiteral("Contenu du registre A"));
  Lbl_Reg_B = addField("Lbl_Reg_B", 32, 225, 49, 2, QStringLiteral("Contenu du registre B"));
  Lbl_Reg_DP = addField("Lbl_Reg_DP", 34, 279, 49, 2, QStringLiteral("Contenu du registre de page"));
  Lbl_Reg_CC = addField("Lbl_Reg_CC", 88, 278, 110, 8, QStringLiteral("Contenu du registre de code condition"));
  Lbl_Reg_X = addField("Lbl_Reg_X", 24, 351, 80, 4, QStringLiteral("Contenu du registre d'index X"));
  Lbl_Reg_Y = addField("Lbl_Reg_Y", 136, 350, 80, 4, QStringLiteral("Contenu du registre d'index Y"));

  // The setters write straight into the machine. A and B keep the low byte, which a two-digit
  // field cannot exceed.
  addEditable(Lbl_Reg_A, 2, [](const Registers& r) { return r.Reg_A_Num; }, [&m](uint16_t v) { m.regs.Reg_A_Num = uint8_t(v); });
  addEditable(Lbl_Reg_B, 2, [](const Registers& r) { return r.Reg_B_Num; }, [&m](uint16_t v) { m.regs.Reg_B_Num = uint8_t(v); });
  addEditable(Lbl_Reg_S, 4, [](const Registers& r) { return r.Reg_S_Num; }, [&m](uint16_t v) { m.regs.Reg_S_Num = v; });
  addEditable(Lbl_Reg_U, 4, [](const Registers& r) { return r.Reg_U_Num; }, [&m](uint16_t v) { m.regs.Reg_U_Num = v; });
  addEditable(Lbl_Reg_X, 4, [](const Registers& r) { return r.Reg_X_Num; }, [&m](uint16_t v) { m.regs.Reg_X_Num = v; });
  addEditable(Lbl_Reg_Y, 4, [](const Registers& r) { return r.Reg_Y_Num; }, [&m](uint16_t v) { m.regs.Reg_Y_Num = v; });

  // The CC hint follows the register's value and is refreshed whenever FormPaint writes new bits.
  connect(Lbl_Reg_CC, &QLineEdit::textChanged, this, [this] {
    setHint(Lbl_Reg_CC, QStringLiteral("Registre CC|Valeur de CC=$") + hex(m_.regs.Reg_CC_Num, 2));
  });
  // Moving the focus to A while editing commits, as the accept button does. Outside editing,
  // NewValRegSBClick returns at once.
  connect(Lbl_Reg_A, &RegisterField::focusEntered, this, &TuPWin::NewValRegSBClick);

  NewValRegSB = new QToolButton(this);
  NewValRegSB->setObjectName(QStringLiteral("NewValRegSB"));
  NewValRegSB->setIcon(drawnIcon(DrawnIcon::Accept));
  NewValRegSB->setAutoRaise(true);
  NewValRegSB->setGeometry(191, 1, 25, 25);
  setHint(NewValRegSB, QStringLiteral("Accepte la nouvelle valeur"));
  NewValRegSB->hide();
  connect(NewValRegSB, &QToolButton::clicked, this, &TuPWin::NewValRegSBClick);

  addHelpKey(this, dialogs_, kHelpRegisters);

  color_ = registerColorFromSettings(settings);
  // Placing the fields for the font sets the window's minimum size before the first FormPaint.
  setRegisterFont(registerFontFromSettings(settings));
  FormPaint();
}

RegisterField* TuPWin::addField(const char* name, int left, int top, int width, int maxLength,
                                const QString& status) {
  auto* field = new RegisterField(this);
  field->setObjectName(QLatin1String(name));
  field->setFrame(false);
  field->setReadOnly(true);
  if (maxLength > 0) field->setMaxLength(maxLength);
  field->setValidator(new UpperCaseValidator(field));
  // placeFields sets the height from the font; the design place keeps a height of 0.
  field->setGeometry(left, top, width, 0);
  designPlaces_.emplace_back(left, top, width, 0);
  field->setContextMenuPolicy(Qt::NoContextMenu);
  field->installEventFilter(this);  // Enter commits from any field
  setHint(field, status);
  fields_.push_back(field);
  return field;
}

void TuPWin::addEditable(RegisterField* field, int digits, std::function<uint16_t(const Registers&)> get,
                         std::function<void(uint16_t)> set) {
  editable_.push_back({field, digits, std::move(get), std::move(set)});
  // A field opens for editing only on a double-click.
  connect(field, &RegisterField::doubleClicked, this, [this, field] { startEditing(field); });
}

// A font too large for the screen (a hand-edited size) is made smaller
// until the fields fit on it: the window is never wider or taller than it.
void TuPWin::setRegisterFont(const QFont& font) {
  font_ = font;
  const QSize before = size();
  const QSize room = screen()->availableGeometry().size();
  // Each pass places the fields again and shrinks the font in proportion to the overflow, by one
  // point at least. For example, a 40-point font that needs 1000 pixels of a 500-pixel width drops
  // to 20. The loop stops at 1 point, or at once for a pixel-sized font, whose pointSize is -1.
  for (;;) {
    for (RegisterField* field : fields_) field->setFont(font_);
    placeFields();
    const QSize needed = contentSize();
    const int points = font_.pointSize();
    if (points <= 1 || (needed.width() <= room.width() && needed.height() <= room.height())) break;
    font_.setPointSize(std::max(1, std::min({points - 1, points * room.width() / needed.width(),
                                             points * room.height() / needed.height()})));
  }
  // placeFields grew the window as needed; this brings it back to its earlier size unless the new
  // minimum is larger.
  resize(before.expandedTo(minimumSize()));
  update();
}

void TuPWin::setRegisterColor(const QColor& color) {
  color_ = color;
  for (RegisterField* field : fields_) setFieldLook(field, !field->isReadOnly());
}

// The fields keep their places; their height follows the font, and a
// register's field widens to show all its digits, pushing the fields on its
// right in the same row (S and U, DP and CC, X and Y). The window is never
// smaller than its fields, and may be made larger.
void TuPWin::placeFields() {
  const QFontMetrics metrics(font_);
  int digit = 0;
  // The widest hex digit is used, so that a field of n digits fits any value.
  for (QChar c : QStringLiteral("0123456789ABCDEF")) digit = std::max(digit, metrics.horizontalAdvance(c));
  const int height = metrics.height() + 2;
  std::vector<int> growth(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) {
    // The instruction field stays at its design width because its maxLength is the line edit's
    // default, not a digit count. For example, CC with 8 digits 10 pixels wide needs 8*10+4+2 =
    // 86, under its 110, so it does not grow.
    const int needed = fields_[i] == Lbl_Reg_Instr ? 0 : fields_[i]->maxLength() * digit + 2 * kFieldTextInset + 2;
    growth[i] = std::max(0, needed - designPlaces_[i].width());
  }
  constexpr int kSameRow = 2;  // the design's rows are a pixel apart at most
  for (size_t i = 0; i < fields_.size(); ++i) {
    const QRect& place = designPlaces_[i];
    int left = place.left();
    // A field moves right by the growth of every field to its left in the same row. If S grows by
    // 10, U starts at 146 instead of 136.
    for (size_t j = 0; j < fields_.size(); ++j)
      if (std::abs(designPlaces_[j].top() - place.top()) <= kSameRow && designPlaces_[j].left() < place.left())
        left += growth[j];
    fields_[i]->setGeometry(left, place.top(), place.width() + growth[i], height);
    setFieldLook(fields_[i], !fields_[i]->isReadOnly());
  }
  setMinimumSize(contentSize());
  resize(size().expandedTo(minimumSize()));
}

QSize TuPWin::contentSize() const {
  constexpr int kMargin = 4;
  QRect fields;
  // Each field's box reaches one pixel beyond it, and right() and bottom() are inclusive, hence
  // the +1.
  for (const RegisterField* field : fields_) fields |= field->geometry().adjusted(-1, -1, 1, 1);  // the sunken box
  return {fields.right() + 1 + kMargin, fields.bottom() + 1 + kMargin};
}

void TuPWin::setFieldLook(RegisterField* field, bool editable) {
  QPalette look = field->palette();
  // A read-only field takes the window's background so that it reads as a label.
  look.setColor(QPalette::Base, editable ? QColor(Qt::white) : palette().color(QPalette::Window));
  look.setColor(QPalette::Text, changed_.contains(field) ? changeColor() : color_);
  field->setPalette(look);
}

// Red, unless the registers are written in a red already: then blue.
QColor TuPWin::changeColor() const {
  // For example, (200, 50, 50) counts as red and gives blue, while (200, 150, 50) does not.
  const bool reddish = color_.red() > 128 && color_.red() > 2 * std::max(color_.green(), color_.blue());
  return reddish ? QColor(Qt::blue) : QColor(Qt::red);
}

void TuPWin::markChanged(RegisterField* field, bool changed) {
  // Only a change of state touches the palette.
  if (changed == changed_.contains(field)) return;
  if (changed) changed_.insert(field);
  else changed_.remove(field);
  setFieldLook(field, !field->isReadOnly());
}

// What the last step, reverse step or interrupt entry changed.
void TuPWin::showChanges() {
  // A register just set by hand also differs from the registers before, so it too takes the change
  // colour.
  const Registers &before = m_.run.registersBefore, &now = m_.regs;
  markChanged(Lbl_Reg_PC, before.Reg_PC_Num != now.Reg_PC_Num);
  markChanged(Lbl_Reg_DP, before.Reg_DP_Num != now.Reg_DP_Num);
  markChanged(Lbl_Reg_CC, before.Reg_CC_Num != now.Reg_CC_Num);
  for (const EditableRegister& r : editable_) markChanged(r.field, r.get(before) != r.get(now));
  // The bit names are painted rather than held in fields, so the window repaints only when the set
  // of changed bits differs.
  const uint8_t bits = before.Reg_CC_Num ^ now.Reg_CC_Num;
  if (bits == changedCcBits_) return;
  changedCcBits_ = bits;
  update();
}

namespace {
// Most registers keep their value from one step to the next: only a new
// text repaints its field.
void showText(QLineEdit* field, const QString& text) {
  if (field->text() == text) return;
  field->setText(text);
  // Putting the cursor at 0 shows the start of a text longer than the field.
  field->setCursorPosition(0);
}
}  // namespace

void TuPWin::FormPaint() {
  const TInstr* line = m_.currentLine();
  // With no current line the instruction is empty; otherwise its text is cut by utf8Left at 25.
  const std::string instruction = line ? utf8Left(line->Instruction, 25) : "";
  showText(Lbl_Reg_PC, hex(m_.regs.Reg_PC_Num, 4));
  showText(Lbl_Reg_Instr, QString::fromStdString(instruction));
  showText(Lbl_Reg_DP, hex(m_.regs.Reg_DP_Num, 2));
  showText(Lbl_Reg_CC, QString::fromStdString(Bin(m_.regs.Reg_CC_Num, 8)));
  for (const EditableRegister& r : editable_) showText(r.field, hex(r.get(m_.regs), r.digits));
  showChanges();
}

void TuPWin::startEditing(RegisterField* field) {
  // Only the double-clicked field opens. The commit still reads every editable field, and those
  // left read-only hold the text FormPaint wrote.
  field->setReadOnly(false);
  setFieldLook(field, true);
  field->setFocus();
  field->selectAll();
  NewValRegSB->show();
  editing_ = true;
}

void TuPWin::NewValRegSBClick() {
  // Giving the focus to A runs the commit again: once is enough.
  if (!editing_ || committing_) return;
  committing_ = true;
  Lbl_Reg_A->setFocus();
  bool failed = false;
  for (const EditableRegister& r : editable_) {
    const QString text = r.field->text();
    // An invalid field leaves its register as it was, and the commit goes on with the others.
    if (TesteHex(text, r.digits))
      r.set(uint16_t(text.isEmpty() ? 0 : text.toUInt(nullptr, 16)));
    else
      failed = true;
  }
  // Writing the fields again from the machine puts the register's value back into any field whose
  // text was refused.
  FormPaint();
  for (const EditableRegister& r : editable_) {
    r.field->setReadOnly(true);
    setFieldLook(r.field, false);
  }
  // The box comes after the fields are read-only again, so the window is back in its normal state
  // while the box waits.
  if (failed)
    dialogs_.ask(this, QMessageBox::Critical, QStringLiteral("Erreur"),
                 QStringLiteral("La nouvelle valeur saisie ne convient pas.\nVérifiez qu'elle est bien une valeur\n"
                                "hexadécimale"),
                 QMessageBox::Ok);
  endEditing();
  committing_ = false;
}

void TuPWin::endEditing() {
  NewValRegSB->hide();
  editing_ = false;
}

bool TuPWin::eventFilter(QObject* watched, QEvent* event) {
  if (editing_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      NewValRegSBClick();
      // The key is consumed so that the line edit does not also act on it. Other keys, and all
      // keys outside editing, pass on.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Wherever it was arranged, the window is shown on a screen.
void TuPWin::showEvent(QShowEvent* event) {
  // This runs only for a show the program asks for; a restore by the window system keeps its
  // place.
  if (!event->spontaneous()) {
    FormPaint();
    move(placeOnScreens(pos(), size(), minimumSize(), screenAreas()).topLeft());
  }
  QWidget::showEvent(event);
}

// The window stays for the whole session: only its owner closes it.
// The registers are always shown: a close button that a window manager
// shows anyway puts the window away as its minimise button does.
void TuPWin::closeEvent(QCloseEvent* event) {
  event->ignore();
  showMinimized();
}

void TuPWin::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);

  // The boxes come first: the fields, as child widgets, are painted over them, so only the sunken
  // edge shows.
  drawRegisterBox(p, Lbl_Reg_PC, QStringLiteral("PC"));
  drawRegisterBox(p, Lbl_Reg_Instr, QString());
  drawRegisterBox(p, Lbl_Reg_S, QStringLiteral("S"));
  drawRegisterBox(p, Lbl_Reg_U, QStringLiteral("U"));
  drawRegisterBox(p, Lbl_Reg_A, QStringLiteral("A"));
  drawRegisterBox(p, Lbl_Reg_B, QStringLiteral("B"));
  drawRegisterBox(p, Lbl_Reg_DP, QStringLiteral("DP"));
  drawRegisterBox(p, Lbl_Reg_CC, QString());
  drawRegisterBox(p, Lbl_Reg_X, QStringLiteral("X"));
  drawRegisterBox(p, Lbl_Reg_Y, QStringLiteral("Y"));
  drawUal(p);
  drawCcBitNames(p);
}

// A sunken box around the field, the register's name at its left.
void TuPWin::drawRegisterBox(QPainter& p, const QWidget* field, const QString& name) const {
  const QRect box = field->geometry().adjusted(-1, -1, 1, 1);
  qDrawShadePanel(&p, box, palette(), true, 1);
  if (name.isEmpty()) return;
  p.setFont(labelFont(10));
  p.setPen(kNameColor);
  // The name fills the space from the window's left edge to 4 pixels before the box, aligned right
  // against it.
  const QRect label(0, box.top(), box.left() - 4, box.height());
  p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, name);
}

// The UAL takes A and B on its left and feeds the condition codes below.
void TuPWin::drawUal(QPainter& p) const {
  const QRect a = Lbl_Reg_A->geometry(), b = Lbl_Reg_B->geometry(), cc = Lbl_Reg_CC->geometry();
  const qreal inA = a.center().y(), inB = b.center().y();
  // The block's left and right are fixed in design pixels. Its top and bottom follow A and B, 16
  // pixels past their centres, so it stretches with the font. The slanted edges fall by half its
  // width, 26 pixels, and the left edge has a notch reaching 14 pixels in at the middle.
  const qreal left = 116, right = 168, top = inA - 16, bottom = inB + 16, middle = (top + bottom) / 2;
  const qreal slope = (right - left) / 2;
  QPolygonF shape({{left, top}, {right, top + slope}, {right, bottom - slope}, {left, bottom},
                   {left, middle + 16}, {left + 14, middle}, {left, middle - 16}});
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(kUalColor);
  p.drawPolygon(shape);
  p.setFont(labelFont(9));
  p.drawText(QRectF(left + 14, middle - 10, right - left - 14, 20), Qt::AlignCenter, QStringLiteral("UAL"));

  p.setPen(QPen(Qt::black, 2));
  const qreal start = a.right() + 4;
  p.drawLine(QPointF(start, inA), QPointF(left - 5, inA));
  drawArrowHead(p, QPointF(left, inA), QPointF(start, inA));
  p.drawLine(QPointF(start, inB), QPointF(left - 5, inB));
  drawArrowHead(p, QPointF(left, inB), QPointF(start, inB));
  // The output runs right to x 192 and then down, ending 20 pixels above CC, just over the bit
  // names drawn from 17 to 3 pixels above it.
  const qreal outX = 192, ccTop = cc.top() - 20;
  p.drawPolyline(QPolygonF({{right, middle}, {outX, middle}, {outX, ccTop - 5}}));
  drawArrowHead(p, QPointF(outX, ccTop), QPointF(outX, middle));
}

// E F H I N Z V C, each over its digit of the CC field; a bit the last
// step changed has its name in white on the change colour.
void TuPWin::drawCcBitNames(QPainter& p) const {
  const QRect cc = Lbl_Reg_CC->geometry();
  const QFontMetrics digits(font_);
  p.setFont(labelFont(8));
  int x = cc.left() + kFieldTextInset;
  uint8_t bit = CC_E;
  for (const char* name : kCcBitNames) {
    // Each name takes the width of a '0' in the field's font, starting at the field's text inset,
    // so it lines up with its digit when 0 and 1 share that width.
    const int w = digits.horizontalAdvance(QLatin1Char('0'));
    const QRect place(x, cc.top() - 17, w, 14);
    const bool changed = changedCcBits_ & bit;
    if (changed) p.fillRect(place, changeColor());
    p.setPen(changed ? QColor(Qt::white) : kBitNameColor);
    p.drawText(place, Qt::AlignCenter, QLatin1String(name));
    x += w;
    bit >>= 1;
  }
}

}  // namespace etabli
