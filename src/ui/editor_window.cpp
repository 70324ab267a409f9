#include "ui/editor_window.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "assembler/instruction_table.h"
#include "machine/help_contexts.h"
#include "session/session.h"
#include "settings/settings_table.h"
#include "ui/screen_place.h"
#include "ui/asm_highlighter.h"
#include "ui/controls/drawn_icons.h"
#include "ui/controls/hint.h"
#include "ui/error_list.h"
#include "ui/error_margin.h"
#include "ui/file_commands.h"
#include "ui/help_key.h"

namespace etabli {

namespace {

const QString kModified = QStringLiteral("Modifié");

bool hasHelpTopic(const QString& word) {
  if (word == QLatin1String("DB") || word == QLatin1String("ORG") || word == QLatin1String("EQU")) return true;
  const std::string name = word.toStdString();
  return std::any_of(Mnem.begin(), Mnem.end(), [&](const TMnem& row) { return row.Instr == name; });
}

}  // namespace

TFindDialog::TFindDialog(QWidget* parent)
    : QDialog(parent),
      text_(new QLineEdit(this)),
      matchCase_(new QCheckBox(QStringLiteral("Respecter la casse"), this)) {
  setWindowTitle(QStringLiteral("Rechercher"));
  setModal(false);
  text_->setObjectName(QStringLiteral("findText"));
  matchCase_->setObjectName(QStringLiteral("matchCase"));
  auto* next = new QPushButton(QStringLiteral("Suivant"), this);
  next->setObjectName(QStringLiteral("findNext"));
  next->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  auto* what = new QHBoxLayout;
  what->addWidget(new QLabel(QStringLiteral("Rechercher :"), this));
  what->addWidget(text_);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(next);
  buttons->addWidget(cancel);
  auto* fields = new QVBoxLayout;
  fields->addLayout(what);
  fields->addWidget(matchCase_);
  fields->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  connect(next, &QPushButton::clicked, this, &TFindDialog::findNext);
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString TFindDialog::findText() const { return text_->text(); }
bool TFindDialog::matchCase() const { return matchCase_->isChecked(); }

namespace {

// A fixed-width font, so that the fields and comments of a source line up.
QFont sourceFont() {
  QFont font(QStringLiteral("Liberation Mono"), 10);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

}  // namespace

TEditWin::TEditWin(Machine& m, Workspace& w, const Settings& settings, EditorHost& host, Dialogs& dialogs,
                   QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      m_(m),
      w_(w),
      settings_(settings),
      host_(host),
      dialogs_(dialogs),
      EdTxt(new AsmTextEdit(w.options, this)),
      highlighter_(new AsmHighlighter(EdTxt->document())),
      errorMargin_(new ErrorMargin(EdTxt)),
      errorList_(new ErrorList(this)),
      checkTimer_(new QTimer(this)),
      FindDialog1(new TFindDialog(this)) {
  setWindowTitle(QStringLiteral("Editeur ETABLI"));
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  EdTxt->setFont(sourceFont());
  QPalette colours = EdTxt->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, kTextColor);
  EdTxt->setPalette(colours);
  EdTxt->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);
  createActions();
  createButtons();
  layout->addWidget(EdTxt, 1);
  layout->addWidget(errorList_);
  errorList_->setFont(EdTxt->font());
  createStatusLine();
  checkTimer_->setSingleShot(true);
  checkTimer_->setInterval(kCheckDelayMs);

  connect(EdTxt->document(), &QTextDocument::modificationChanged, this,
          [this](bool changed) { panels_[0]->setText(changed ? kModified : QString()); });
  connect(EdTxt, &QPlainTextEdit::cursorPositionChanged, this,
          [this] { panels_[3]->setText(QString::number(EdTxt->textCursor().blockNumber() + 1)); });
  connect(EdTxt, &AsmTextEdit::insertModeChanged, this, &TEditWin::refreshToggles);
  connect(EdTxt, &AsmTextEdit::tooLarge, this, [this] {
    dialogs_.ask(this, QMessageBox::Warning, QStringLiteral("Avertissement"),
                 "Ajout refusé : le texte " + QString::fromStdString(readRefusal(ReadStatus::TooLarge, {})) + ".",
                 QMessageBox::Ok);
  });
  // Each keystroke puts the analysis off: typing never waits for it.
  connect(EdTxt->document(), &QTextDocument::contentsChanged, checkTimer_, qOverload<>(&QTimer::start));
  connect(checkTimer_, &QTimer::timeout, this, &TEditWin::checkText);
  connect(errorList_, &ErrorList::lineChosen, this, &TEditWin::goToLine);
  connect(EdTxt, &QWidget::customContextMenuRequested, this, &TEditWin::showContextMenu);
  connect(FindDialog1, &TFindDialog::findNext, this,
          [this] { FindDialog1Find(FindDialog1->findText(), FindDialog1->matchCase()); });
  addHelpKey(this, dialogs_, kHelpEditor);

  refreshToggles();
  panels_[3]->setText(QStringLiteral("1"));
  host_.editorOpened();
  if (!LoadFile(QString::fromStdString(w_.files.SAVFile)))
    dialogs_.ask(this, QMessageBox::Critical, QStringLiteral("Erreur"),
                 QStringLiteral("Une erreur est survenue lors du chargement \ndu fichier temporaire ETABLI.SAV.\n"
                                "Veuillez vérifier votre lecteur."),
                 QMessageBox::Ok);
  showErrors(lineErrors(m_.program), lines());  // the working copy's last analysis
  panels_[0]->clear();
  poscurseur = 0;
}

void TEditWin::createActions() {
  QAction* update = menuBar()->addAction(QStringLiteral("&Mise à jour"), this, &TEditWin::MAJSbClick);
  update->setObjectName(QStringLiteral("MAJ1"));
  update->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  QMenu* edition = menuBar()->addMenu(QStringLiteral("&Edition"));
  addHelpKey(edition, dialogs_, kHelpEditor);  // an open menu takes the keys from its window
  edition->addAction(QStringLiteral("&Défaire"), QKeySequence(Qt::CTRL | Qt::Key_Z), this, &TEditWin::Dfaire1Click);
  edition->addSeparator();
  edition->addAction(QStringLiteral("&Couper"), QKeySequence(Qt::CTRL | Qt::Key_X), this, &TEditWin::Couper1Click);
  edition->addAction(QStringLiteral("Co&pier"), QKeySequence(Qt::CTRL | Qt::Key_C), this, &TEditWin::Copier1Click);
  edition->addAction(QStringLiteral("C&oller"), QKeySequence(Qt::CTRL | Qt::Key_V), this, &TEditWin::Coller1Click);
  edition->addSeparator();
  QAction* find = edition->addAction(QStringLiteral("C&hercher..."), QKeySequence(Qt::CTRL | Qt::Key_F), this,
                                     &TEditWin::Chercher1Click);
  find->setObjectName(QStringLiteral("Chercher1"));
  aideInstr_ = new QAction(QStringLiteral("Aide instruction"), this);
  connect(aideInstr_, &QAction::triggered, this, &TEditWin::SBAideInstrClick);
}

void TEditWin::createButtons() {
  struct Button {
    const char* name;
    DrawnIcon icon;
    const char* hint;
    void (TEditWin::*command)();
  };
  static const Button kButtons[] = {
      {"MAJSb", DrawnIcon::Update, "Mise à jour (Ctrl+M)|Prendre en compte ces modifications dans le simulateur", &TEditWin::MAJSbClick},
      {"SBCherche", DrawnIcon::Find, "Chercher|Chercher un mot dans le texte", &TEditWin::Chercher1Click},
      {"SBAideInstr", DrawnIcon::Help, "Aide instruction|Ouvre le fichier d'aide sur l'instruction sélectionnée",
       &TEditWin::SBAideInstrClick},
      {"EditPrintBtn", DrawnIcon::Print, "Imprimer|Impression du contenu de la fenêtre d'édition",
       &TEditWin::EditPrintBtnClick},
      {"EditQuitSB", DrawnIcon::Quit, "Quitter l'éditeur", &TEditWin::EditQuitSBClick},
  };
  // Left edges 4, 35, 67 and 120; the quit button at the right edge.
  static const int kGapBefore[] = {0, 6, 7, 28};
  auto* panel = new QWidget(this);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 3, 4, 3);
  row->setSpacing(0);
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const Button& b = kButtons[i];
    auto* button = new QToolButton(panel);
    button->setObjectName(QLatin1String(b.name));
    button->setIcon(drawnIcon(b.icon));
    button->setFixedSize(25, 25);
    button->setAutoRaise(true);
    setHint(button, QString::fromUtf8(b.hint));
    connect(button, &QToolButton::clicked, this, b.command);
    if (i < std::size(kGapBefore)) row->addSpacing(kGapBefore[i]);
    else row->addStretch();
    row->addWidget(button);
  }
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(panel);
}

void TEditWin::createStatusLine() {
  struct Panel {
    int width;
    Qt::Alignment alignment;
  };
  static const Panel kPanels[] = {
      {50, Qt::AlignCenter}, {30, Qt::AlignLeft}, {40, Qt::AlignRight}, {50, Qt::AlignLeft}};
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setFixedWidth(kPanels[i].width);
    panels_[i]->setAlignment(kPanels[i].alignment | Qt::AlignVCenter);
    panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addWidget(panels_[i]);
  }
  statusBar()->setSizeGripEnabled(true);
}

QString TEditWin::statusPanel(int i) const { return i >= 0 && i < 4 ? panels_[i]->text() : QString(); }

// NumLock cannot be read through Qt: its panel stays empty.
void TEditWin::refreshToggles() { panels_[1]->setText(EdTxt->overwriteMode() ? QString() : QStringLiteral("INS")); }

bool TEditWin::LoadFile(const QString& nom) {
  TextFile file;
  const bool ok = readTextFile(nom.toStdString(), file) == ReadStatus::Ok;
  QStringList lines;
  for (const std::string& line : file.lines) lines << QString::fromStdString(line);
  EdTxt->setPlainText(lines.join(QLatin1Char('\n')));
  if (ok) {
    encoding_ = file.encoding;
    lineEnd_ = file.lineEnd;
  }
  EdTxt->document()->setModified(false);
  return ok;
}

void TEditWin::showEvent(QShowEvent* event) {
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    const QRect place = placeOnScreens({int(settings_.number(Key::EditorX)), int(settings_.number(Key::EditorY))},
                                       {int(settings_.number(Key::EditorWidth)), int(settings_.number(Key::EditorHeight))},
                                       minimumSizeHint(), screenAreas());
    move(place.topLeft());
    resize(place.size());
  }
  QMainWindow::showEvent(event);
}

QMessageBox::StandardButton TEditWin::question(const QString& text, QMessageBox::StandardButtons buttons) {
  return dialogs_.ask(this, QMessageBox::Question, QStringLiteral("Confirmation"), text, buttons);
}

std::vector<std::string> TEditWin::lines() const {
  std::vector<std::string> text;
  for (QTextBlock block = EdTxt->document()->begin(); block.isValid(); block = block.next())
    text.push_back(block.text().toStdString());
  return text;
}

bool TEditWin::handOver() {
  TextFile file;
  file.encoding = encoding_;
  file.lineEnd = lineEnd_;
  file.lines = lines();
  std::string error;
  if (!saveWorkingCopy(w_.files, file, error)) {
    dialogs_.ask(this, QMessageBox::Critical, QStringLiteral("Erreur"),
                 QStringLiteral("Une erreur d'écriture n'a pas permis de\nréaliser correctement l'opération. "
                                "Vérifiez votre\ndisque avant de recommencer"),
                 QMessageBox::Ok);
    return false;
  }
  EdTxt->document()->setModified(false);
  panels_[0]->clear();
  checkTimer_->stop();
  host_.Reouvrir(this);
  showErrors(lineErrors(m_.program), file.lines);
  host_.setModifiedMark(true);
  return true;
}

void TEditWin::MAJSbClick() {
  bool handedOver = true;
  if (EdTxt->document()->isModified() ||
      question(QStringLiteral("Votre programme n'a pas été changé.\nUne mise à jour n'apportera rien à la "
                              "simulation\nMaintenez-vous votre choix ?"),
               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
    handedOver = handOver();
  // Text that could not be written stays in the editor.
  if (w_.options.AutoEditClose && handedOver) {
    close();
    return;
  }
  // The analysis' box may have taken the keyboard: the text being edited
  // takes it back, above the other windows.
  raise();
  activateWindow();
  EdTxt->setFocus();
}

void TEditWin::showErrors(const std::vector<LineError>& errors, std::vector<std::string> text) {
  errorMargin_->showReasons(errors);
  errorList_->showErrors(errors);
  checkedText_ = std::move(text);
}

void TEditWin::checkText() {
  std::vector<std::string> text = lines();
  // The colouring also reports changes, of the same text.
  if (text == checkedText_) return;
  const std::vector<LineError> errors = sourceErrors(text, m_.config);
  showErrors(errors, std::move(text));
}

void TEditWin::goToLine(int line) {
  const QTextBlock block = EdTxt->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  EdTxt->setTextCursor(QTextCursor(block));
  EdTxt->centerCursor();
  EdTxt->setFocus();
}

bool TEditWin::FormCloseQuery() {
  if (!EdTxt->document()->isModified()) return true;
  switch (question(QStringLiteral("Faut-il prendre en compte les modifications de ") + host_.fileNamePanel(),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return handOver();
    case QMessageBox::No: return true;
    default: return false;
  }
}

void TEditWin::closeDiscarding() {
  closeAgreed_ = true;
  close();
}

void TEditWin::closeEvent(QCloseEvent* event) {
  if (!closeAgreed_ && !FormCloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  FormClose();
}

void TEditWin::FormClose() {
  FindDialog1->hide();
  host_.editorClosed();
}

void TEditWin::Dfaire1Click() { EdTxt->undo(); }
void TEditWin::Couper1Click() { EdTxt->cut(); }
void TEditWin::Copier1Click() { EdTxt->copy(); }
void TEditWin::Coller1Click() { EdTxt->paste(); }

void TEditWin::Chercher1Click() {
  poscurseur = 0;
  FindDialog1->show();
  FindDialog1->raise();
  FindDialog1->activateWindow();
}

void TEditWin::FindDialog1Find(const QString& what, bool matchCase) {
  const QTextCursor found = EdTxt->document()->find(
      what, poscurseur, matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
  if (what.isEmpty() || found.isNull()) {
    dialogs_.ask(this, QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("Occurrence introuvable"),
                 QMessageBox::Ok);
    return;
  }
  EdTxt->setTextCursor(found);
  EdTxt->setFocus();
  poscurseur = found.selectionStart() + 1;
  EdTxt->ensureCursorVisible();
}

void TEditWin::SBAideInstrClick() {
  QTextCursor cursor = EdTxt->textCursor();
  if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
  const QString word = cursor.selectedText().trimmed().toUpper();
  dialogs_.showHelpTopic(hasHelpTopic(word) ? QStringLiteral("HM_") + word : QStringLiteral("HM_JEU"));
}

void TEditWin::showContextMenu(const QPoint& at) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("Copier"), this, &TEditWin::Copier1Click);
  menu.addAction(QStringLiteral("Couper"), this, &TEditWin::Couper1Click);
  menu.addAction(QStringLiteral("Coller"), this, &TEditWin::Coller1Click);
  menu.addSeparator();
  menu.addAction(aideInstr_);
  menu.exec(EdTxt->viewport()->mapToGlobal(at));
}

QString TEditWin::printJobName() const {
  return QStringLiteral("ETABLI le :") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) +
         QString::fromStdString(w_.files.NomFichierASM);
}

void TEditWin::EditPrintBtnClick() {
  QPrinter printer(QPrinter::HighResolution);
  // The dialog proposes a PDF file named after the source (PROG.pdf).
  printer.setDocName(QFileInfo(QString::fromStdString(w_.files.NomFichierASM)).fileName());
  if (!dialogs_.choosePrinter(this, printer)) return;
  printTo(printer);
  if (printer.printerState() == QPrinter::Error)
    dialogs_.ask(this, QMessageBox::Critical, QStringLiteral("Erreur"),
                 QStringLiteral("Impossible d'imprimer le texte : l'imprimante ou le fichier de sortie n'est pas "
                                "disponible."),
                 QMessageBox::Ok);
}

// Prints a copy of the text that carries the colours as its own formats.
void TEditWin::printTo(QPrinter& printer) {
  printer.setDocName(printJobName());
  QTextDocument copy;
  copy.setDefaultFont(EdTxt->font());
  QTextCursor out(&copy);
  bool first = true;
  for (QTextBlock block = EdTxt->document()->begin(); block.isValid(); block = block.next()) {
    if (!first) out.insertBlock();
    first = false;
    const int start = out.position();
    out.insertText(block.text(), QTextCharFormat());
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
      QTextCursor part(&copy);
      part.setPosition(start + range.start);
      part.setPosition(start + range.start + range.length, QTextCursor::KeepAnchor);
      part.mergeCharFormat(range.format);
    }
  }
  copy.print(&printer);
}

}  // namespace etabli
