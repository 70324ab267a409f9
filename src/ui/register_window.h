// The register window "Architecture interne du 6809": the MC6809's
// programming model drawn as a picture (registers, the UAL block feeding the
// condition codes, the names of the CC bits) with one field per register at
// its place. A, B, S, U, X and Y can be changed by hand between steps.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QSet>
#include <QWidget>
#include <functional>
#include <vector>

#include "machine/machine.h"
#include "ui/dialogs.h"

class QToolButton;

namespace etabli {

class Settings;

// Whether `s`, padded on the left with "0" to `n` characters, holds only
// the digits 0-9 and the upper-case letters A-F.
bool TesteHex(const QString& s, int n);

// Colours as the settings file writes them: 0x00BBGGRR.
QColor colorFromColorRef(long value);
long colorRefFromColor(const QColor& color);
// The font and colour of section "POLICE" (Font, Taille, Couleur).
QFont registerFontFromSettings(const Settings& settings);
QColor registerColorFromSettings(const Settings& settings);

// A register field: looks like a label, reports double-clicks and focus.
class RegisterField : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 signals:
  void doubleClicked();
  void focusEntered();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
};

class TuPWin : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 217, kClientHeight = 379;  // at the design font

  TuPWin(Machine& m, const Settings& settings, Dialogs& dialogs, QWidget* parent = nullptr);

  // Writes every field from the machine, the registers the last step,
  // reverse step or interrupt entry changed in the change colour.
  void FormPaint();
  QColor changeColor() const;
  // The CC bits the last change touched (drawn in the change colour).
  uint8_t changedCcBits() const { return changedCcBits_; }

  QFont registerFont() const { return font_; }
  void setRegisterFont(const QFont& font);
  QColor registerColor() const { return color_; }
  void setRegisterColor(const QColor& color);

  // Makes a register's field editable and shows the accept button.
  void startEditing(RegisterField* field);
  bool isEditing() const { return editing_; }
  // Takes the edited values: each valid field sets its register, an
  // invalid one keeps it and the error box follows.
  void NewValRegSBClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct EditableRegister {
    RegisterField* field;
    int digits;
    std::function<uint16_t(const Registers&)> get;
    std::function<void(uint16_t)> set;
  };

  RegisterField* addField(const char* name, int left, int top, int width, int maxLength, const QString& status);
  void addEditable(RegisterField* field, int digits, std::function<uint16_t(const Registers&)> get,
                   std::function<void(uint16_t)> set);
  void placeFields();
  // The client size that shows every field whole, with a margin.
  QSize contentSize() const;
  void setFieldLook(RegisterField* field, bool editable);
  void endEditing();
  void markChanged(RegisterField* field, bool changed);
  void showChanges();
  void drawRegisterBox(QPainter& p, const QWidget* field, const QString& name) const;
  void drawUal(QPainter& p) const;
  void drawCcBitNames(QPainter& p) const;

  Machine& m_;
  Dialogs& dialogs_;
  QFont font_;
  QColor color_;
  bool editing_ = false, committing_ = false;
  std::vector<RegisterField*> fields_;
  std::vector<QRect> designPlaces_;  // of fields_, at the design font (height unused)
  std::vector<EditableRegister> editable_;
  QSet<const RegisterField*> changed_;
  uint8_t changedCcBits_ = 0;
  RegisterField *Lbl_Reg_PC, *Lbl_Reg_Instr, *Lbl_Reg_S, *Lbl_Reg_U, *Lbl_Reg_A, *Lbl_Reg_B, *Lbl_Reg_DP,
      *Lbl_Reg_CC, *Lbl_Reg_X, *Lbl_Reg_Y;
  QToolButton* NewValRegSB;
};

}  // namespace etabli
