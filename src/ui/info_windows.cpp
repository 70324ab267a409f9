/*
 * Builds the program's small windows by hand, each control at fixed pixel positions. The splash
 * and the about box share one panel with a painted circuit board; the tip dialog steps through
 * lines read from the tips file. The information dialog reads the memory file and the disk when it
 * is built and again every second on its timer, while the file facts are filled in only once. The
 * about box filters key and mouse events on itself and its children to swap the picture for a
 * thanks text on a double click made while Ctrl and Alt are held.
 */
#include "ui/info_windows.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QScreen>
#include <QStorageInfo>
#include <QStringConverter>
#include <QTabWidget>
#include <QTimer>

#include "machine/help_contexts.h"
#include "ui/help_key.h"

// The resources live in a static library: they must be registered by name.
static void initResources() { Q_INIT_RESOURCE(etabli); }

namespace etabli {

namespace {


// Uses the widget's current size, so callers set the size first; with no primary screen the widget
// stays where it is.
void centre(QWidget* w) {
  if (const QScreen* s = QGuiApplication::primaryScreen())
    w->move(s->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
}

// A board with its traces, a 40-pin processor, two small chips and a
// crystal, drawn to fill `r`.
void paintCircuitBoard(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(r, QColor(22, 96, 52));
  p.translate(r.topLeft());
  // All drawing below is on a 161 by 121 unit grid scaled to r; the intro panel gives the picture
  // exactly that size, so there one unit is one pixel.
  p.scale(r.width() / 161.0, r.height() / 121.0);
  p.setPen(QPen(QColor(196, 160, 64), 1.2));
  // Traces every 12 units from y = 14, then gold pads along the bottom at y = 112, every 22 units
  // from x = 8.
  for (int y = 14; y < 121; y += 12) p.drawLine(0, y, 161, y + (y % 24 ? 0 : 6));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 180, 90));
  for (int x = 8; x < 161; x += 22) p.drawEllipse(QPointF(x, 112), 2.5, 2.5);
  // The processor, its pins on both long sides.
  const QRectF cpu(30, 30, 60, 36);
  p.setBrush(QColor(200, 200, 205));
  // Ten pins per side, 5.6 units apart starting 3 units in, each 4 units long and touching the
  // body's top or bottom edge; they are drawn before the body.
  for (int i = 0; i < 10; ++i) {
    p.drawRect(QRectF(cpu.left() + 3 + i * 5.6, cpu.top() - 4, 2.4, 4));
    p.drawRect(QRectF(cpu.left() + 3 + i * 5.6, cpu.bottom(), 2.4, 4));
  }
  p.setBrush(QColor(28, 28, 30));
  p.drawRoundedRect(cpu, 2, 2);
  p.setPen(QColor(225, 225, 225));
  QFont f("Arial");
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.drawText(cpu, Qt::AlignCenter, "MC6809");
  // The two small chips, stacked to the right of the processor.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 44));
  p.drawRoundedRect(QRectF(104, 26, 40, 18), 1.5, 1.5);
  p.drawRoundedRect(QRectF(104, 56, 40, 18), 1.5, 1.5);
  // The crystal in its metal can.
  QLinearGradient metal(34, 82, 34, 98);
  metal.setColorAt(0, QColor(235, 235, 240));
  metal.setColorAt(1, QColor(140, 140, 150));
  p.setBrush(metal);
  p.drawRoundedRect(QRectF(34, 82, 36, 14), 7, 7);
  p.setPen(QPen(QColor(200, 200, 205), 1.5));
  p.drawLine(QPointF(44, 96), QPointF(44, 104));
  p.drawLine(QPointF(60, 96), QPointF(60, 104));
  // Undoes the translate and scale, so the caller's painter comes back unchanged.
  p.restore();
}

void paintLightBulb(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The glass fills the top 60% of the height and the middle 60% of the width; the base goes
  // beneath it.
  const QRectF glass(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.6);
  QRadialGradient glow(glass.center(), glass.width() / 2);
  glow.setColorAt(0, QColor(255, 255, 200));
  glow.setColorAt(1, QColor(250, 210, 40));
  p.setPen(QColor(120, 100, 20));
  p.setBrush(glow);
  p.drawEllipse(glass);
  p.setBrush(QColor(150, 150, 150));
  // The grey base, 30% of the width, starts 2 px above the glass's bottom so it overlaps the glass
  // edge.
  p.drawRect(QRectF(glass.center().x() - r.width() * 0.15, glass.bottom() - 2, r.width() * 0.3, r.height() * 0.3));
  p.restore();
}

class CircuitPicture : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintCircuitBoard(p, rect());
  }
};

class LightBulb : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintLightBulb(p, rect());
  }
};

// Sizes the label to its text at the given pixel size; callers that need a fixed box set the
// geometry afterwards, as the title does.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int pixelSize, bool bold) {
  auto* l = new QLabel(text, parent);
  QFont f("Arial");
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  l->setFont(f);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// The content the splash and the about box share; returns the picture.
QWidget* buildIntroPanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  // The panel takes the parent's rectangle as it is now, so both callers set their fixed size
  // before this call.
  panel->setGeometry(parent->rect());
  auto* picture = new CircuitPicture(panel);
  picture->setGeometry(8, 8, 161, 121);
  auto* bevel = new QFrame(panel);
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setGeometry(192, 16, 169, 41);
  auto* name = label(panel, "ETABLI", 192, 16, 29, true);
  // The name gets the bevel's exact rectangle, so the centred text sits inside the sunken box.
  name->setGeometry(192, 16, 169, 41);
  name->setAlignment(Qt::AlignCenter);
  label(panel, "Version 1.0", 232, 64, 19, false);
  label(panel, "Simulateur du MC6809", 192, 112, 13, true);
  // The picture is returned because the about box hides, shows and watches it.
  return picture;
}

}  // namespace

TIntro::TIntro() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setFixedSize(395, 188);
  buildIntroPanel(this);
  centre(this);
}

// ---- Tip of the day

std::optional<QStringList> TTrucFrm::readTips(const QString& path) {
  // The tips are a resource of the static library, so the resources are registered before the file
  // is opened.
  initResources();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  auto decode = QStringDecoder(QStringDecoder::Utf8);
  const QString text = decode(bytes);
  // Invalid UTF-8 or any NUL byte rejects the whole file, so a binary file gives the missing-file
  // message rather than garbled text.
  if (decode.hasError() || bytes.contains('\0')) return std::nullopt;
  // Splits on LF or CRLF, then also drops lines of only spaces: "a\r\n\r\n  \r\nb" gives "", "  "
  // and the two letters, and only "a" and "b" remain.
  QStringList lines = text.split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
  // A file of only blank lines is treated as missing, which keeps TotalText non-empty for the
  // random pick and the modulo in NextBtnClick.
  if (lines.isEmpty()) return std::nullopt;
  return lines;
}

TTrucFrm::TTrucFrm(const QString& tipsPath, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Astuce du jour");
  // A title bar with no system buttons; the dialog is left through Fermer.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(279, 219);
  auto* bevel = new QFrame(this);
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setGeometry(8, 8, 263, 167);
  auto* heading = new QFrame(bevel);
  heading->setGeometry(3, 3, 257, 48);
  heading->setAutoFillBackground(true);
  heading->setStyleSheet("background: white;");
  (new LightBulb(heading))->setGeometry(8, 6, 30, 36);
  label(heading, "Saviez-vous que...", 48, 13, 19, false);
  tip_ = new QLabel(bevel);
  tip_->setGeometry(3, 54, 257, 110);
  tip_->setContentsMargins(8, 4, 8, 4);
  tip_->setWordWrap(true);
  tip_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  tip_->setStyleSheet("background: white;");
  auto* next = new QPushButton("&Suivante", this);
  next->setGeometry(112, 184, 75, 25);
  auto* close = new QPushButton("&Fermer", this);
  close->setGeometry(196, 184, 75, 25);
  // Fermer is the default, so Enter closes the dialog; Suivante needs a click or Alt+S.
  close->setDefault(true);
  connect(next, &QPushButton::clicked, this, &TTrucFrm::NextBtnClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  const auto lines = readTips(tipsPath);
  // FichierOK decides everything after: with no tips the label shows the missing-file message and
  // Suivante does nothing.
  FichierOK = lines.has_value();
  if (FichierOK) {
    TotalText = *lines;
    // The first tip is picked at random in [0, size); readTips guarantees at least one line.
    NoTruc = int(QRandomGenerator::global()->bounded(qsizetype(TotalText.size())));
  }
  showTip();
  centre(this);
}

QString TTrucFrm::tip() const { return tip_->text(); }

void TTrucFrm::NextBtnClick() {
  if (!FichierOK) return;
  // Wraps after the last tip: with 5 tips, tip 4 is followed by tip 0.
  NoTruc = (NoTruc + 1) % int(TotalText.size());
  showTip();
}

void TTrucFrm::showTip() {
  tip_->setText(FichierOK ? TotalText[NoTruc] : "Le fichier TIPS.TXT n'est pas dans le répertoire courant.");
}

bool TTipsDlg::execute(Dialogs& dialogs, const QString& tipsPath) {
  // The form lives only for the modal run; the result is whatever runModal reports.
  TTrucFrm form(tipsPath);
  return dialogs.runModal(form);
}

// ---- Information

std::optional<MemoryStatus> readMemoryStatus(const QString& meminfoPath) {
  // Expects meminfo-style lines, a key with a colon, a number in kB, then the unit.
  QFile file(meminfoPath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QHash<QString, qint64> kb;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    // simplified collapses the run of spaces, and chopped(1) drops the colon: "MemTotal:   8048576
    // kB" stores MemTotal as 8048576. A number that doesn't parse is stored as 0.
    if (parts.size() >= 2) kb.insert(QString::fromLatin1(parts[0]).chopped(1), parts[1].toLongLong());
  }
  // Only the two RAM keys are required; missing swap lines read as 0 through value(), which
  // usedPercent turns into a 0% gauge.
  if (!kb.contains("MemTotal") || !kb.contains("MemAvailable")) return std::nullopt;
  // The file gives kB; each figure is multiplied by 1024 to get bytes.
  return MemoryStatus{kb["MemTotal"] * 1024, kb["MemAvailable"] * 1024, kb.value("SwapTotal") * 1024,
                      kb.value("SwapFree") * 1024};
}

int usedPercent(qint64 avail, qint64 total) {
  // Works in whole hundredths of the total, so used rounds up: total 1000, avail 333 gives
  // hundredth 10, 333/10 = 33, and 100 - 33 = 67. A total under 100 bytes, a zero swap included,
  // gives 0.
  const qint64 hundredth = total / 100;
  return hundredth == 0 ? 0 : int(100 - avail / hundredth);
}

PieGauge::PieGauge(QWidget* parent) : QWidget(parent), color_(Qt::green) { setFixedSize(57, 57); }

void PieGauge::setValue(int percent, const QColor& color) {
  value_ = percent;
  color_ = color;
  update();
}

void PieGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by a pixel so the 1 px outline isn't clipped at the widget's edge.
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawEllipse(r);
  p.setBrush(color_);
  // Angles are in sixteenths of a degree: the slice starts at twelve o'clock and the negative span
  // runs clockwise, so 25% gives -1440, a quarter turn.
  p.drawPie(r, 90 * 16, -value_ * 360 * 16 / 100);
  // The percentage is drawn over the slice, centred in the whole widget.
  p.drawText(rect(), Qt::AlignCenter, QString("%1%").arg(value_));
}

namespace {

QString megabytes(const QString& caption, qint64 bytes) {
  // Divides by 1,024,000 and writes a decimal comma: 2,048,000 bytes gives "  2,00 Mo", padded to
  // six characters before the unit.
  return caption + QString::asprintf("%6.2f", bytes / 1024000.0).replace('.', ',') + " Mo";
}

}  // namespace

TInformation::TInformation(const Machine& m, const Files& files, Dialogs& dialogs, const QString& modifiedMark,
                           const QString& meminfoPath, QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      meminfoPath_(meminfoPath),
      workingFolder_(QFileInfo(QString::fromStdString(files.SAVFile)).absolutePath()) {
  setWindowTitle("Information");
  setFixedSize(288, 247);
  auto* pages = new QTabWidget(this);
  pages->setGeometry(8, 8, 272, 196);

  auto* system = new QWidget;
  auto* used = new QGroupBox("Ressources mémoires utilisées", system);
  used->setGeometry(6, 4, 254, 104);
  // The captions sit centred over the two gauges, at x = 4 and x = 128.
  for (const auto& [caption, x] : {std::pair{"Mémoire standard utilisée", 4}, {"Mémoire virtuelle utilisée", 128}}) {
    QLabel* l = label(used, caption, x, 18, 10, false);
    l->setGeometry(x, 18, 122, 16);
    l->setAlignment(Qt::AlignCenter);
  }
  RAMGauge = new PieGauge(used);
  RAMGauge->move(37, 38);
  VirtualGauge = new PieGauge(used);
  VirtualGauge->move(161, 38);
  auto* memory = new QGroupBox("Mémoire", system);
  memory->setGeometry(6, 110, 254, 54);
  Memory = new QLabel(memory);
  Memory->setGeometry(10, 18, 236, 14);
  Disque = new QLabel(memory);
  Disque->setGeometry(10, 34, 236, 14);
  pages->addTab(system, "Système");

  auto* program = new QWidget;
  auto* file = new QGroupBox("Fichier", program);
  file->setGeometry(6, 4, 254, 96);
  for (QLabel** l : {&NomFichier, &Chemin, &Taille}) {
    *l = new QLabel(file);
    (*l)->setWordWrap(true);
  }
  NomFichier->setGeometry(10, 18, 236, 16);
  Chemin->setGeometry(10, 36, 236, 38);
  Chemin->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Taille->setGeometry(10, 76, 236, 16);
  auto* prg = new QGroupBox("Programme", program);
  prg->setGeometry(6, 104, 254, 44);
  NbOctets = new QLabel(prg);
  NbOctets->setGeometry(10, 18, 236, 16);
  pages->addTab(program, "Programme");
  // Moves focus to the page that was just selected.
  connect(pages, &QTabWidget::currentChanged, pages, [pages] { pages->currentWidget()->setFocus(); });

  auto* close = new QPushButton("Fermer", this);
  close->setGeometry(124, 214, 75, 25);
  // Fermer only hides the dialog; it is not destroyed.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  auto* help = new QPushButton("Aide", this);
  help->setGeometry(205, 214, 75, 25);
  // Aide always opens the system page's topic, while the help key below picks the topic of the
  // page on view.
  connect(help, &QPushButton::clicked, this,
          [this] { dialogs_.showHelpTopic("HM_INFORMATION_INFOPAGECTRL_SYSTEMETS"); });
  addHelpKey(this, dialogs_, [pages, system] {
    return pages->currentWidget() == system ? kHelpSystemPage : kHelpProgramPage;
  });

  // Filled once now, so the window doesn't open blank for the first second before the timer fires.
  Timer1Timer();
  showFileFacts(m, files, modifiedMark);
  Timer1 = new QTimer(this);
  connect(Timer1, &QTimer::timeout, this, &TInformation::Timer1Timer);
  Timer1->start(1000);
  centre(this);
}

void TInformation::Timer1Timer() {
  // The disk that holds the working copies: where a save or an S19 file
  // would first run short.
  const QStorageInfo disk(workingFolder_);
  // QStorageInfo is invalid when the folder can't be found; the line is then cleared rather than
  // left with an old figure.
  if (disk.isValid())
    Disque->setText(megabytes("Espace disque disponible : ", disk.bytesAvailable()));
  else
    Disque->clear();
  const auto s = readMemoryStatus(meminfoPath_);
  // Without memory figures both gauges drop to 0 in green and the memory line is cleared.
  if (!s) {
    RAMGauge->setValue(0, Qt::green);
    VirtualGauge->setValue(0, Qt::green);
    Memory->clear();
    return;
  }
  const int ram = usedPercent(s->availPhys, s->totalPhys);
  const int paging = usedPercent(s->availPaging, s->totalPaging);
  // The red thresholds differ: above 95% for RAM, above 80% for paging; 95% and 80% themselves
  // stay green.
  RAMGauge->setValue(ram, ram > 95 ? Qt::red : Qt::green);
  VirtualGauge->setValue(paging, paging > 80 ? Qt::red : Qt::green);
  Memory->setText(megabytes("Mémoire disponible : ", s->availPhys));
}

void TInformation::showFileFacts(const Machine& m, const Files& files, const QString& modifiedMark) {
  const QFileInfo file(QString::fromStdString(files.NomFichierASM));
  // An untitled program has no file to describe; when the modified mark is non-empty the user is
  // also told to save first.
  if (files.NomFichierASM == kUntitledName) {
    if (!modifiedMark.isEmpty())
      dialogs_.ask(this, QMessageBox::Information, "Information",
                   "Pour disposer des informations précises, il faut \rd'abord sauver le programme actuel",
                   QMessageBox::Ok);
    NomFichier->setText(" Aucun fichier");
    NbOctets->setText("Taille : 0 octets");
    return;
  }
  // Taille is the size of the file on disk, while NbOctets below is the byte count the machine
  // holds for the program.
  NomFichier->setText("Nom : " + file.fileName());
  Chemin->setText("Chemin : " + QDir::toNativeSeparators(file.absolutePath() + '/'));
  Taille->setText(QString("Taille : %1 octets").arg(file.size()));
  NbOctets->setText(QString("Taille : %1 octets").arg(m.program.TotalByte));
}

// ---- About

TAPropos::TAPropos(Dialogs& dialogs, QWidget* parent) : QDialog(parent) {
  setWindowTitle("À propos");
  setFixedSize(395, 194);
  // The thanks text takes the picture's exact rectangle and starts hidden; the two swap places.
  picture_ = buildIntroPanel(this);
  picture_->installEventFilter(this);
  label(this, "13.12.2026", 320, 88, 11, false);
  thanks_ = new QPlainTextEdit(this);
  thanks_->setGeometry(8, 8, 161, 121);
  thanks_->setReadOnly(true);
  thanks_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  thanks_->setPlainText(
      "Merci à tous ceux qui ont essayé ETABLI avec leurs élèves et leurs étudiants, "
      "et à ceux qui ont signalé ses défauts.\n\nBonne programmation en assembleur 6809 !");
  thanks_->hide();
  auto* close = new QPushButton("&Fermer", this);
  close->setGeometry(304, 152, 75, 25);
  connect(close, &QPushButton::clicked, this, &TAPropos::BitBtn1Click);
  addHelpKey(this, dialogs, kHelpAbout);
  // The box sees the keys before its controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  installEventFilter(this);
  centre(this);
}

namespace {

// The modifiers held once the key pressed is down: a window system may
// report a modifier key's press without its own modifier.
Qt::KeyboardModifiers heldWith(const QKeyEvent& e) {
  // The keypad flag is dropped, so it doesn't stop the held Ctrl and Alt from matching.
  Qt::KeyboardModifiers held = e.modifiers() & ~Qt::KeypadModifier;
  if (e.key() == Qt::Key_Control) held |= Qt::ControlModifier;
  if (e.key() == Qt::Key_Alt) held |= Qt::AltModifier;
  return held;
}

}  // namespace

bool TAPropos::eventFilter(QObject* watched, QEvent* e) {
  // Each press sets CtrlBtn to whether exactly Ctrl and Alt are held, so Shift added spoils it,
  // and any release clears it; the double click must come while both are still down after the last
  // press.
  if (e->type() == QEvent::KeyPress)
    CtrlBtn = heldWith(*static_cast<QKeyEvent*>(e)) == (Qt::ControlModifier | Qt::AltModifier);
  else if (e->type() == QEvent::KeyRelease)
    CtrlBtn = false;
  else if (watched == picture_ && e->type() == QEvent::MouseButtonDblClick && CtrlBtn) {
    thanks_->show();
    picture_->hide();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

// Restores the picture before closing, so the box next opens on it.
void TAPropos::BitBtn1Click() {
  thanks_->hide();
  picture_->show();
  close();
}

}  // namespace etabli
