/*
 * Runs the file commands around one working copy, Files::SAVFile. Opening, New and recovery write
 * the text into that copy, and opening and recovery also analyse it into the machine. Saving reads
 * the copy back and writes it to the user's file with the encoding and line ends remembered from
 * reading. FileCommands keeps the file name in the workspace and its own modified, hasText,
 * encoding and line-end state, and reports changes through FileCommandHost. Commands that would
 * replace the text first close the editor, then ask saveChangesFirst, and only then change the
 * working copy.
 */
#include "ui/file_commands.h"

#include <QDir>
#include <QFileInfo>

#include "machine/help_contexts.h"
#include "session/held_messages.h"
#include "session/session.h"

namespace etabli {
namespace {

// %1 is the file name without its folder, as fileName() gives it.
const char* const kSaveQuestion = "Enregistrer les modifications de %1?";
const char* const kWorkingCopyError =
    "Une erreur est survenue lors du chargement \rdu fichier temporaire ETABLI.SAV.\r"
    "Veuillez vérifier votre lecteur avant de réessayer.";
const char* const kPreviousFileVanished = "Le fichier n'est plus accessible. Procédure arrêtée";
// Open offers first every source it reads, .as9 and .asm alike.
const char* const kOpenFilter =
    "Programmes assembleur (*.as9 *.AS9 *.asm *.ASM);;Fichiers assembleur 6809 (*.as9 *.AS9);;"
    "Fichiers assembleur (*.asm *.ASM);;Tous les fichiers (*)";
const char* const kSaveFilter = "Fichier assembleur 6809 (*.as9 *.AS9);;Fichier assembleur (*.asm *.ASM)";

QString fromStd(const std::string& s) { return QString::fromStdString(s); }
std::string toStd(const QString& s) { return s.toStdString(); }

// Why a source file cannot be opened.
QString readFailure(ReadStatus status, const QString& path) {
  // Qt cannot give back the bytes of a name that is not UTF-8: the file
  // exists, under a name no QString holds.
  if (status == ReadStatus::Missing && path.contains(QChar(QChar::ReplacementCharacter)))
    return QString("Le nom du fichier %1 n'est pas écrit en UTF-8 : ETABLI ne peut pas l'ouvrir. Renommez-le.").arg(path);
  // The message reads "Le fichier <path>" followed by readRefusal's reason. A binary file adds " :
  // il ne peut pas être ouvert." and every other status adds only a full stop.
  const QString refusal = QString("Le fichier %1 ").arg(path) + fromStd(readRefusal(status, toStd(path)));
  return refusal + (status == ReadStatus::Binary ? " : il ne peut pas être ouvert." : ".");
}

// One box for the analysis: its wrong lines, with the page on the
// analysis' messages, or its only message as the core gave it.
void showAnalysisMessage(const Program& program, const std::vector<HeldMessages::Message>& told, Dialogs& dialogs,
                         QWidget* boxParent) {
  std::vector<std::string> texts;
  for (const HeldMessages::Message& message : told) texts.push_back(message.text);
  const bool wrongLines = !lineErrors(program).empty();
  // A box that lists wrong lines or joins several messages links to the analysis messages page,
  // while a single message keeps its own help context. front() relies on the caller passing at
  // least one message, which analyseWorkingCopy checks.
  const int help = wrongLines || told.size() > 1 ? int(kHelpAnalysisMessages) : told.front().helpContext;
  dialogs.ask(boxParent, QMessageBox::Critical, "Erreur", fromStd(analysisMessage(program, texts)), QMessageBox::Ok,
              help);
}

}  // namespace

bool saveWorkingCopy(Files& files, const TextFile& text, std::string& reason) {
  // The encoded bytes are decoded again, so the lines kept are the ones a later read of the copy
  // would give rather than the lines passed in.
  std::string bytes = encodeText(text);
  // When the write fails, files.workingCopy keeps the previous lines.
  if (!writeFileAtomic(files.SAVFile, bytes, reason, WriteMode::WorkingCopy)) return false;
  files.workingCopy = decodeText(std::move(bytes)).lines;
  return true;
}

void analyseWorkingCopy(Machine& m, const Workspace& w, Dialogs& dialogs, QWidget* boxParent) {
  std::vector<HeldMessages::Message> told;
  {
    // messages() gives what the machine said during OuvrirFile. The inner scope ends held before
    // any box opens.
    const HeldMessages held(m);
    OuvrirFile(m, w.files.workingCopy, w.options);
    told = held.messages();
  }
  if (!told.empty()) showAnalysisMessage(m.program, told, dialogs, boxParent);
  // The analysis does not depend on it: a copy that cannot be written is
  // left as it was.
  std::string ignored;
  // The substituted lines are joined with LF into TempFile. The reason for a failed write is
  // discarded.
  writeFileAtomic(w.files.TempFile, joinLines(m.program.substitutedLines, LineEnd::LF), ignored, WriteMode::Scratch);
}

bool writeSettings(const std::string& iniPath, Settings& settings, Dialogs& dialogs, QWidget* parent,
                   const std::function<void(Settings&)>& edit) {
  // edit works on a copy, so settings changes only when the save succeeds or when the file could
  // not be read.
  Settings edited = settings;
  edit(edited);
  std::string reason;
  if (edited.save(iniPath, reason)) {
    settings = std::move(edited);
    return true;
  }
  dialogs.ask(parent, QMessageBox::Critical, "Erreur",
              QString("Les paramètres n'ont pas pu être enregistrés dans %1 :\r%2")
                  .arg(fromStd(iniPath), fromStd(reason)),
              QMessageBox::Ok);
  // A file that could not be read stays as it is; the change holds for
  // this session.
  if (!settings.unreadable()) return false;
  settings = std::move(edited);
  return true;
}

FileCommands::FileCommands(Machine& m, Workspace& w, Settings& settings, Dialogs& dialogs, FileCommandHost& host,
                           QWidget* window)
    : m_(m), w_(w), settings_(settings), dialogs_(dialogs), host_(host), window_(window) {}

QString FileCommands::fileName() const { return QFileInfo(fromStd(w_.files.NomFichierASM)).fileName(); }

void FileCommands::setModified(bool modified) {
  modified_ = modified;
  host_.fileStateChanged();
}

void FileCommands::error(const QString& text) {
  dialogs_.ask(window_, QMessageBox::Critical, "Erreur", text, QMessageBox::Ok);
}

bool FileCommands::saveChangesFirst(QMessageBox::StandardButtons buttons) {
  // An unmodified text needs no question.
  if (!modified_) return true;
  switch (dialogs_.ask(window_, QMessageBox::Question, "Confirmation", QString(kSaveQuestion).arg(fileName()),
                       buttons)) {
    // Yes saves, and the command goes on only if that save wrote the text, so a Save As cancelled
    // by the user stops it.
    case QMessageBox::Yes: return Enregistrer1Click();
    case QMessageBox::No: return true;
    // Any other answer, such as Cancel, stops the command.
    default: return false;
  }
}

void FileCommands::Nouveau1Click() {
  // The editor goes first, so that text it hands over is offered for saving
  // before the working copy is emptied.
  if (!host_.closeEditor() || !saveChangesFirst(QMessageBox::Yes | QMessageBox::No)) return;
  // The name, encoding and line ends are reset only when the empty copy was written. An untitled
  // text starts as UTF-8 with LF.
  if (writeWorkingCopy(TextFile{})) {
    w_.files.NomFichierASM = kUntitledName;
    encoding_ = TextEncoding::Utf8;
    lineEnd_ = LineEnd::LF;
  }
  hasText_ = true;
  host_.fileStateChanged();
  host_.openEditor();
}

void FileCommands::Ouvrir1Click() {
  // The dialog starts in the current file's folder, or with no folder given when the text is
  // untitled.
  const QString dir = untitled() ? QString() : QFileInfo(fromStd(w_.files.NomFichierASM)).path();
  const QString path = dialogs_.openFileName(window_, "Ouvrir", dir, kOpenFilter);
  if (!path.isEmpty()) openFile(path, {});
}

// Reopening shows a fixed message instead of readFailure's reason when the previous file cannot be
// read.
void FileCommands::OldFileClick() { openFile(fromStd(w_.files.PrecedentFile), kPreviousFileVanished); }

void FileCommands::openFromCommandLine(const QStringList& params) {
  // A path with blanks that was not quoted arrives as several parameters.
  const QString path = params.join(' ').trimmed();
  // The path is made absolute against the working directory, so the name stored by openFile is
  // absolute.
  if (!path.isEmpty()) openFile(QFileInfo(path).absoluteFilePath(), {});
}

bool FileCommands::openFile(const QString& path, const QString& unreadableMessage) {
  // Nothing changes until the file has been read and the user has agreed.
  TextFile source;
  // The file is read before anything is closed or asked, so an unreadable file leaves the editor
  // and the working copy untouched.
  const ReadStatus status = readTextFile(toStd(path), source);
  if (status != ReadStatus::Ok) {
    error(unreadableMessage.isEmpty() ? readFailure(status, path) : unreadableMessage);
    return false;
  }
  if (!host_.closeEditor() || !saveChangesFirst(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel))
    return false;
  // The copy is always UTF-8 with LF. The file's own encoding and line ends are kept in encoding_
  // and lineEnd_ for saving.
  if (!writeWorkingCopy(TextFile{source.lines, TextEncoding::Utf8, LineEnd::LF})) return false;
  // List windows close only once the copy has been replaced, and they reopen from the settings
  // after the analysis.
  host_.closeListWindows();
  hasText_ = true;
  w_.files.NomFichierASM = toStd(path);
  encoding_ = source.encoding;
  lineEnd_ = source.lineEnd;
  setModified(false);
  analyseWorkingCopy(m_, w_, dialogs_, window_);
  host_.restoreRecordedWindows();
  return true;
}

bool FileCommands::Enregistrer1Click() {
  // An untitled text has no file to write to, so it goes to Save As.
  if (untitled()) return Enregistrersous1Click();
  if (isWriteProtected(w_.files.NomFichierASM)) {
    const QString question = fromStd(writeProtectedMessage(w_.files.NomFichierASM)) +
                             "\rVoulez-vous l'enregistrer sous un autre nom ?";
    if (dialogs_.ask(window_, QMessageBox::Question, "Confirmation", question, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
      return Enregistrersous1Click();
    return false;
  }
  // The text is marked unmodified only after the file was written.
  if (!copyWorkingCopyTo(fromStd(w_.files.NomFichierASM))) return false;
  setModified(false);
  return true;
}

bool FileCommands::Enregistrersous1Click() {
  // An untitled text is offered its name with the sources' extension.
  const QString proposed =
      untitled() ? QFileInfo(kUntitledName).completeBaseName() + ".as9" : fromStd(w_.files.NomFichierASM);
  const QString path = dialogs_.saveFileName(window_, "Enregistrer sous", proposed, kSaveFilter, "as9");
  if (path.isEmpty() || !copyWorkingCopyTo(path)) return false;
  // The stored name is made absolute. The encoding and line ends stay those of the text as read,
  // unless keepWindows1252 switched the encoding to UTF-8.
  w_.files.NomFichierASM = toStd(QFileInfo(path).absoluteFilePath());
  setModified(false);
  return true;
}

bool FileCommands::recover(const std::string& fileName, const std::vector<std::string>& lines) {
  // The working copy is written first, and nothing else changes if that fails.
  if (!writeWorkingCopy(TextFile{lines})) return false;
  // Saved back as the file on the disk was written, if it is there.
  TextFile onDisk;
  // When fileName cannot be read, later saves fall back to UTF-8 with LF.
  const bool known = readTextFile(fileName, onDisk) == ReadStatus::Ok;
  encoding_ = known ? onDisk.encoding : TextEncoding::Utf8;
  lineEnd_ = known ? onDisk.lineEnd : LineEnd::LF;
  w_.files.NomFichierASM = fileName;
  hasText_ = true;
  // The text is marked modified because the recovered text is not what the file on disk holds.
  setModified(true);
  analyseWorkingCopy(m_, w_, dialogs_, window_);
  return true;
}

bool FileCommands::FormCloseQuery() {
  return saveChangesFirst(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void FileCommands::recordPreviousFile() {
  // A settings file that could not be read was reported at start.
  if (untitled() || settings_.unreadable()) return;
  // writeSettings reports its own failure, and its result is not used here.
  writeSettings(w_.files.IniPath, settings_, dialogs_, window_,
                [this](Settings& settings) { settings.setText(Key::PreviousFile, w_.files.NomFichierASM); });
}

bool FileCommands::writeWorkingCopy(const TextFile& text) {
  std::string reason;
  if (saveWorkingCopy(w_.files, text, reason)) return true;
  // The reason from saveWorkingCopy is replaced by a fixed message about ETABLI.SAV.
  error(kWorkingCopyError);
  return false;
}

bool FileCommands::keepWindows1252(const QString& path, const TextFile& text) {
  // The lines joined with LF are tested, and only a character outside Windows-1252 brings the
  // question.
  if (fitsWindows1252(joinLines(text.lines, LineEnd::LF))) return true;
  const QString question =
      QString("Le texte contient des caractères que l'encodage Windows-1252 de %1 ne peut pas représenter : "
              "ils deviendraient des « ? ».\rEnregistrer le fichier en UTF-8, qui les garde tous ?")
          .arg(path);
  switch (dialogs_.ask(window_, QMessageBox::Question, "Confirmation", question,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    // Yes switches encoding_ to UTF-8 for this save and later ones. No keeps Windows-1252, where
    // the missing characters become "?".
    case QMessageBox::Yes: encoding_ = TextEncoding::Utf8; return true;
    case QMessageBox::No: return true;
    default: return false;
  }
}

bool FileCommands::copyWorkingCopyTo(const QString& path) {
  TextFile text;
  // Saving reads what ETABLI.SAV holds now, not the machine's analysed text.
  if (readTextFile(w_.files.SAVFile, text) != ReadStatus::Ok) {
    error("Le fichier temporaire ETABLI.SAV ne peut pas être lu : rien n'a été enregistré.");
    return false;
  }
  if (encoding_ == TextEncoding::Windows1252 && !keepWindows1252(path, text)) return false;
  // The copy's lines get back the file's encoding and line ends, so a CRLF Windows-1252 source is
  // saved again as CRLF Windows-1252.
  text.encoding = encoding_;
  text.lineEnd = lineEnd_;
  std::string reason;
  if (writeTextFile(toStd(path), text, reason)) return true;
  error(QString("Le fichier %1 n'a pas pu être enregistré :\r%2\rLe fichier sur le disque n'a pas été modifié.")
            .arg(path, fromStd(reason)));
  return false;
}

}  // namespace etabli
