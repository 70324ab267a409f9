#include "ui/help_pages.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

#include "assembler/instruction_table.h"
#include "machine/help_contexts.h"
#include "machine/mc6809.h"

// The pages live in a static library: their resource is registered by name.
static void initHelpResources() { Q_INIT_RESOURCE(help); }

namespace etabli {
namespace {

constexpr char kResourceDir[] = ":/help/";
constexpr char kTemplateDir[] = ":/help/modeles/";
constexpr char kNotesFile[] = ":/help/instructions.txt";
constexpr char kContentsPage[] = "sommaire.html";
constexpr char kInstructionSetPage[] = "jeu.html";
constexpr char kSearchPage[] = "recherche.html";
constexpr char kSearchWordsKey[] = "mots";
constexpr char kTopicPrefix[] = "HM_";

// The context numbers that windows and message boxes open.
struct ContextRow {
  int context;
  const char* target;
};
constexpr ContextRow kContexts[] = {
    {kHelpContents, "sommaire.html"},
    {kHelpConfiguration, "configuration.html"},
    {kHelpStatusLine, "fenetre_principale.html#ligne_etat"},
    {kHelpAbout, "apropos.html"},
    {kHelpRegisters, "architecture.html"},
    {kHelpConfigGeneral, "configuration.html#general"},
    {kHelpConfigMemory, "configuration.html#memoires"},
    {kHelpConfigPrint, "configuration.html#impression"},
    {kHelpConfigPia, "configuration.html#pia"},
    {kHelpEditor, "editeur.html"},
    {kHelpSystemPage, "information.html#systeme"},
    {kHelpProgramPage, "information.html#programme"},
    {kHelpRamValue, "valeur_ram.html"},
    {kHelpPia, "panneau_pia.html"},
    {kHelpProgramWindow, "fenetre_programme.html"},
    {kHelpRam, "fenetre_ram.html"},
    {kHelpRom, "fenetre_rom.html"},
    {kHelpMenus, "fenetre_principale.html#menus"},
    {kHelpMainWindow, "fenetre_principale.html"},
    {kHelpAnalysisMessages, "messages_analyse.html"},
    {kHelpSimulationErrors, "erreurs_simulation.html"},
};

// Named topics; "HM_" and a mnemonic of the instruction table opens the
// mnemonic's page.
struct TopicRow {
  const char* topic;
  const char* target;
};
constexpr TopicRow kTopics[] = {
    {"HM_JEU", "jeu.html"},
    {"HM_DB", "directives.html#db"},
    {"HM_ORG", "directives.html#org"},
    {"HM_EQU", "directives.html#equ"},
    {"HM_NEWVALRAMDLG", "valeur_ram.html"},
    {"HM_CONFIGDLG_CONFIGPCTRL_TABSHEET1", "configuration.html#general"},
    {"HM_CONFIGDLG_CONFIGPCTRL_TABSHEET2", "configuration.html#memoires"},
    {"HM_CONFIGDLG_CONFIGPCTRL_TABSHEET3", "configuration.html#impression"},
    {"HM_CONFIGDLG_CONFIGPCTRL_TABSHEET4", "configuration.html#pia"},
    {"HM_INFORMATION_INFOPAGECTRL_SYSTEMETS", "information.html"},
};

// How an instruction page shows each addressing mode (indexed by
// AddressingMode).
struct ModeFacts {
  const char* name;
  const char* anchor;     // its section of modes.html
  const char* operand;    // how the source writes it
  uint8_t operandBytes;   // after the opcode; for the indexed mode, the fewest
};
constexpr ModeFacts kModes[] = {
    {"Inhérent", "inherent", "", 0},
    {"Relatif", "relatif", "étiquette ou $hh", 1},
    {"Immédiat 8 bits", "immediat", "#$hh ou #%bbbbbbbb", 1},
    {"Direct", "direct", "$hh", 1},
    {"Indexé", "indexe", ",X  $hh,Y  B,U  ,S+  [,X++]…", 1},
    {"Étendu", "etendu", "$hhhh", 2},
    {"Étendu indirect", "etendu_indirect", "[$hhhh]", 3},
    {"Immédiat 16 bits", "immediat", "#$hhhh", 2},
    {"Registres", "registres", "", 1},
};
static_assert(std::size(kModes) == ModeNone);

QString readResource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QUrl pageUrl(const QString& target) { return QUrl(QLatin1String(kHelpScheme) + QStringLiteral(":/") + target); }

QString pageName(const QString& mnemonic) { return mnemonic + QStringLiteral(".html"); }

// "{{key}}" in a template takes the value.
QString filled(QString text, std::initializer_list<std::pair<const char*, QString>> values) {
  for (const auto& [key, value] : values) text.replace(QStringLiteral("{{%1}}").arg(QLatin1String(key)), value);
  return text;
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// Case and accents do not count in the search.
QString folded(const QString& text) {
  QString out;
  for (const QChar c : text.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.toCaseFolded();
}

// An anchor name made of the family's name: "Décalages et rotations" ->
// "decalages_et_rotations".
QString anchorOf(const QString& family) {
  QString anchor;
  for (const QChar c : folded(family)) anchor += c.isLetterOrNumber() ? c : QChar('_');
  return anchor;
}

QString firstSentence(const QString& text) {
  const qsizetype end = text.indexOf(QStringLiteral(". "));
  return end < 0 ? text : text.left(end + 1);
}

QString titleOf(const QString& html) {
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                        QRegularExpression::DotMatchesEverythingOption);
  return title.match(html).captured(1).trimmed();
}

QString plainText(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  QString text = html;
  text.replace(tag, QStringLiteral(" "));
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

// --- The instruction table, mnemonic by mnemonic --------------------------

bool isMnemonic(const QString& name) {
  const std::string s = name.toStdString();
  return std::any_of(Mnem.begin(), Mnem.end(), [&](const TMnem& row) { return row.Instr == s; });
}

QStringList tableMnemonics() {
  QStringList names;
  for (const TMnem& row : Mnem) {
    const QString name = QString::fromLatin1(row.Instr.data(), qsizetype(row.Instr.size()));
    if (names.isEmpty() || names.last() != name) names << name;
  }
  return names;
}

QString opcodeText(uint16_t code) {
  const auto byte = [](unsigned b) { return QStringLiteral("$%1").arg(b, 2, 16, QChar('0')).toUpper(); };
  return opcodeLength(code) == 2 ? byte(code >> 8) + QLatin1Char(' ') + byte(code & 0xFF) : byte(code);
}

// PSHS, PULS, PSHU, PULU: a register list, one more cycle per byte moved.
bool isRegisterList(const TMnem& row) {
  return row.Mode == ModeRegisters && row.Code != mc6809::kExg && row.Code != mc6809::kTfr;
}

QString operandForm(const TMnem& row) {
  if (row.Mode != ModeRegisters) return QString::fromUtf8(kModes[row.Mode].operand);
  return isRegisterList(row) ? QStringLiteral("liste : A,B,X…") : QStringLiteral("R1,R2");
}

// "+" marks a count that the operand makes larger.
QString modeRow(const TMnem& row) {
  const ModeFacts& mode = kModes[row.Mode];
  const bool indexed = row.Mode == ModeIndexed;
  const QString bytes = QString::number(opcodeLength(row.Code) + mode.operandBytes) + (indexed ? "+" : "");
  const QString cycles = QString::number(row.NbCycle) + (indexed || isRegisterList(row) ? "+" : "");
  // Forms apart by two blanks stay so in HTML.
  const QString operand = escaped(operandForm(row)).replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
  return QStringLiteral("<tr><td><a href=\"modes.html#%1\">%2</a></td><td><code>%3</code></td><td>%4</td>"
                        "<td>%5</td><td>%6</td></tr>\n")
      .arg(QLatin1String(mode.anchor), QString::fromUtf8(mode.name), operand, opcodeText(row.Code), bytes, cycles);
}

// Remarks the rows call for: the indexed post-byte, a register list, the
// extended indirect post-byte, a page prefix.
QString modeRemarks(const QList<const TMnem*>& rows) {
  const auto any = [&](auto test) { return std::any_of(rows.begin(), rows.end(), test); };
  QString remarks;
  if (any([](const TMnem* r) { return r->Mode == ModeIndexed; }))
    remarks += QStringLiteral("<li><b>+</b> : en mode indexé, le post-octet et ses octets de décalage "
                              "ajoutent des octets et des cycles selon la forme choisie (voir "
                              "<a href=\"modes.html#indexe\">l'adressage indexé</a>).</li>\n");
  if (any([](const TMnem* r) { return isRegisterList(*r); }))
    remarks += QStringLiteral("<li><b>+</b> : chaque octet empilé ou dépilé ajoute un cycle (voir "
                              "<a href=\"modes.html#registres\">les listes de registres</a>).</li>\n");
  if (any([](const TMnem* r) { return r->Mode == ModeExtendedIndirect; }))
    remarks += QStringLiteral("<li>En mode étendu indirect, le code opération est celui du mode indexé, "
                              "suivi du post-octet $9F et de l'adresse.</li>\n");
  if (any([](const TMnem* r) { return opcodeLength(r->Code) == 2; }))
    remarks += QStringLiteral("<li>Le code opération commence par l'octet de page ($10 ou $11) : il "
                              "compte dans la taille de l'instruction.</li>\n");
  return remarks.isEmpty() ? QString() : QStringLiteral("<ul class=\"remarques\">\n") + remarks + "</ul>\n";
}

QString flagCells(const InstructionNote* note) {
  QString cells;
  for (int i = 0; i < 5; ++i) cells += QStringLiteral("<td>%1</td>").arg(note ? escaped(note->flags[size_t(i)]) : "?");
  return cells;
}

// --- Notes -------------------------------------------------------------------

// An example reads as a source: instructions indented, labels and constant
// definitions at the margin.
QString sourceLayout(const QString& example) {
  QStringList lines = example.split(QStringLiteral("\\n"));
  for (QString& line : lines)
    if (!line.endsWith(QLatin1Char(':')) && !line.contains(QStringLiteral(" EQU "))) line.prepend(QString(8, ' '));
  return lines.join(QLatin1Char('\n'));
}

// One row per mnemonic: mnemonic | family | H | N | Z | V | C | effect |
// example; "#" starts a comment line; "\n" breaks an example's line.
QList<InstructionNote> parseNotes(const QString& text) {
  QList<InstructionNote> notes;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString row = line.trimmed();
    if (row.isEmpty() || row.startsWith(QLatin1Char('#'))) continue;
    const QStringList f = row.split(QLatin1Char('|'));
    if (f.size() != 9) continue;
    InstructionNote note;
    note.mnemonic = f[0].trimmed();
    note.family = f[1].trimmed();
    for (int i = 0; i < 5; ++i) note.flags[size_t(i)] = f[2 + i].trimmed();
    note.effect = f[7].trimmed();
    note.example = sourceLayout(f[8].trimmed());
    notes << note;
  }
  return notes;
}

// --- The catalogue -----------------------------------------------------------

class Catalogue {
 public:
  Catalogue() {
    initHelpResources();
    notes_ = parseNotes(readResource(kNotesFile));
    for (const InstructionNote& note : notes_) noteOf_.insert(note.mnemonic, &note);
    generated_.insert(kInstructionSetPage, instructionSetPage());
    const QString pageTemplate = readResource(QString(kTemplateDir) + "instruction.html");
    for (const QString& mnemonic : tableMnemonics())
      generated_.insert(pageName(mnemonic), instructionPage(pageTemplate, mnemonic));
  }

  const QList<InstructionNote>& notes() const { return notes_; }

  QString text(const QString& name) const {
    if (name.contains(QLatin1Char('/'))) return {};
    if (const auto it = generated_.find(name); it != generated_.end()) return *it;
    return readResource(kResourceDir + name);
  }

  // Pages where a word is in the title first, then those that hold the
  // words most often.
  QList<HelpPage> search(const QStringList& words) const {
    constexpr qsizetype kTitleWeight = 1000;
    QList<std::pair<qsizetype, HelpPage>> found;
    for (const Indexed& page : index()) {
      qsizetype score = 0;
      for (const QString& word : words) {
        const qsizetype count = page.text.count(word);
        if (count == 0) {
          score = 0;
          break;
        }
        score += count + (page.foldedTitle.contains(word) ? kTitleWeight : 0);
      }
      if (score > 0) found.append({score, HelpPage{pageUrl(page.name), page.title}});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<HelpPage> pages;
    for (const auto& [score, page] : found) pages << page;
    return pages;
  }

 private:
  struct Indexed {
    QString name, title, foldedTitle, text;
  };

  QString instructionSetPage() const {
    QString families, index;
    QString family;
    for (const InstructionNote& note : notes_) {
      if (note.family != family) {
        if (!family.isEmpty()) families += QStringLiteral("</table>\n");
        family = note.family;
        families += QStringLiteral("<h2 id=\"%1\">%2</h2>\n<table class=\"liste\" width=\"100%\">\n")
                        .arg(anchorOf(family), escaped(family));
      }
      families += QStringLiteral("<tr><td class=\"mnemonique\" width=\"64\"><a href=\"%1\">%2</a></td>"
                                 "<td>%3</td></tr>\n")
                      .arg(pageName(note.mnemonic), note.mnemonic, escaped(firstSentence(note.effect)));
    }
    if (!family.isEmpty()) families += QStringLiteral("</table>\n");
    QStringList sorted = tableMnemonics();
    sorted.sort();
    for (const QString& mnemonic : sorted)
      index += QStringLiteral("<a href=\"%1\">%2</a> ").arg(pageName(mnemonic), mnemonic);
    return filled(readResource(QString(kTemplateDir) + kInstructionSetPage),
                  {{"index", index.trimmed()}, {"familles", families}});
  }

  QString instructionPage(const QString& pageTemplate, const QString& mnemonic) const {
    QList<const TMnem*> rows;
    QString modes;
    for (const TMnem& row : Mnem)
      if (QLatin1String(row.Instr.data(), qsizetype(row.Instr.size())) == mnemonic) {
        rows << &row;
        modes += modeRow(row);
      }
    const InstructionNote* note = noteOf_.value(mnemonic);
    const QString family = note ? note->family : QString();
    return filled(pageTemplate, {{"mnemonique", mnemonic},
                                 {"famille", escaped(family)},
                                 {"ancre_famille", anchorOf(family)},
                                 {"effet", note ? escaped(note->effect) : QString()},
                                 {"modes", modes},
                                 {"remarques", modeRemarks(rows)},
                                 {"drapeaux", flagCells(note)},
                                 {"exemple", note ? escaped(note->example) : QString()}});
  }

  // Every page, the static ones first, then the instruction set and the
  // instructions in table order; made at the first search.
  const QList<Indexed>& index() const {
    if (!index_) {
      QStringList names = QDir(kResourceDir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
      names << kInstructionSetPage;
      for (const QString& mnemonic : tableMnemonics()) names << pageName(mnemonic);
      index_.emplace();
      for (const QString& name : names) {
        const QString html = text(name);
        const QString title = titleOf(html);
        index_->append({name, title, folded(title), folded(plainText(html))});
      }
    }
    return *index_;
  }

  QList<InstructionNote> notes_;
  QHash<QString, const InstructionNote*> noteOf_;
  QHash<QString, QString> generated_;  // page name -> HTML
  mutable std::optional<QList<Indexed>> index_;
};

const Catalogue& catalogue() {
  static const Catalogue instance;
  return instance;
}

QString searchPage(const QString& words) {
  QString results;
  for (const HelpPage& page : searchHelp(words))
    results += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(page.url.path().mid(1), escaped(page.title));
  results = results.isEmpty() ? QStringLiteral("<p>Aucune page ne contient ces mots.</p>")
                              : QStringLiteral("<ul class=\"resultats\">\n") + results + "</ul>";
  return filled(readResource(QString(kTemplateDir) + kSearchPage),
                {{"mots", escaped(words.simplified())}, {"resultats", results}});
}

}  // namespace

QUrl helpContentsUrl() { return pageUrl(kContentsPage); }

std::optional<QUrl> helpUrlForContext(int context) {
  for (const ContextRow& row : kContexts)
    if (row.context == context) return pageUrl(row.target);
  return std::nullopt;
}

std::optional<QUrl> helpUrlForTopic(const QString& topic) {
  for (const TopicRow& row : kTopics)
    if (topic == QLatin1String(row.topic)) return pageUrl(row.target);
  const QLatin1String prefix(kTopicPrefix);
  const QString mnemonic = topic.mid(prefix.size());
  if (topic.startsWith(prefix) && isMnemonic(mnemonic)) return pageUrl(pageName(mnemonic));
  return std::nullopt;
}

QString helpText(const QUrl& url) {
  const QUrl full = helpContentsUrl().resolved(url);
  if (full.scheme() != QLatin1String(kHelpScheme)) return {};
  const QString name = full.path().mid(1);
  if (name == QLatin1String(kSearchPage))
    return searchPage(QUrlQuery(full).queryItemValue(kSearchWordsKey, QUrl::FullyDecoded));
  return catalogue().text(name);
}

QUrl helpSearchUrl(const QString& words) {
  QUrl url = pageUrl(kSearchPage);
  QUrlQuery query;
  query.addQueryItem(kSearchWordsKey, words);
  url.setQuery(query);
  return url;
}

QList<HelpPage> searchHelp(const QString& words) {
  const QStringList wanted = folded(words.simplified()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return wanted.isEmpty() ? QList<HelpPage>() : catalogue().search(wanted);
}

const QList<InstructionNote>& instructionNotes() { return catalogue().notes(); }

}  // namespace etabli
