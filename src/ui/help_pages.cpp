/*
 * Serves help pages by name, from a Qt resource and from pages generated out of the instruction
 * notes and templates, and builds a search results page on demand. helpText resolves a URL against
 * the contents page, refuses other schemes and answers the search page from its query. Any other
 * name is looked up in the catalogue, one instance for the whole process. Search folds case and
 * accents, keeps only pages that hold every word, and ranks title hits above counts in the body.
 * The index of page texts is built at the first search.
 */
#include "ui/help_pages.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

#include "help/help_targets.h"
#include "help/instruction_pages.h"

// The pages live in a static library: their resource is registered by name.
static void initHelpResources() { Q_INIT_RESOURCE(help); }

namespace etabli {
namespace {

constexpr char kResourceDir[] = ":/help/";
constexpr char kTemplateDir[] = ":/help/modeles/";
constexpr char kNotesFile[] = ":/help/instructions.txt";
constexpr char kSearchPage[] = "recherche.html";
constexpr char kSearchWordsKey[] = "mots";

std::string readResourceBytes(const QString& path) {
  QFile file(path);
  // A resource that cannot be opened reads as empty, so a missing page or template gives empty
  // text.
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

QString readResource(const QString& path) { return QString::fromStdString(readResourceBytes(path)); }

QUrl pageUrl(const QString& target) { return QUrl(QLatin1String(kHelpScheme) + QStringLiteral(":/") + target); }

std::optional<QUrl> optionalPageUrl(const std::optional<std::string>& target) {
  if (!target) return std::nullopt;
  return pageUrl(QString::fromStdString(*target));
}

QString escaped(const QString& text) { return QString::fromStdString(htmlEscaped(text.toStdString())); }

// Case and accents do not count in the search.
QString folded(const QString& text) {
  QString out;
  for (const QChar c : text.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.toCaseFolded();
}

QString titleOf(const QString& html) {
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                        QRegularExpression::DotMatchesEverythingOption);
  // The lazy match takes the first title, and a page without one gives an empty string.
  return title.match(html).captured(1).trimmed();
}

QString plainText(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  QString text = html;
  // Tags become spaces so that the words on either side of a tag do not join.
  text.replace(tag, QStringLiteral(" "));
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
  // &amp; is replaced last so that "&amp;lt;" becomes "&lt;" rather than "<".
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

// --- The catalogue -----------------------------------------------------------

class Catalogue {
 public:
  Catalogue() {
    // The resource is registered before any page is read from it.
    initHelpResources();
    notes_ = parseNotes(readResourceBytes(kNotesFile));
    const InstructionTemplates templates{readResourceBytes(QString(kTemplateDir) + kInstructionSetPage),
                                         readResourceBytes(QString(kTemplateDir) + kInstructionTemplate)};
    for (const HelpPageText& page : instructionPages(notes_, templates)) {
      const QString name = QString::fromStdString(page.name);
      generated_.insert(name, QString::fromStdString(page.html));
      generatedNames_ << name;
    }
  }

  const std::vector<InstructionNote>& notes() const { return notes_; }

  QString text(const QString& name) const {
    // A name containing a slash is refused, so only pages at the top of the resource directory can
    // be reached.
    if (name.contains(QLatin1Char('/'))) return {};
    // A generated page wins over a resource file of the same name.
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
        // QString::count counts occurrences that may overlap.
        const qsizetype count = page.text.count(word);
        // A page that lacks any one word is dropped, whatever the other words scored.
        if (count == 0) {
          score = 0;
          break;
        }
        // Each word adds its count, plus 1000 when the folded title also holds it. Two words found
        // 3 and 2 times, one of them in the title, give 1005.
        score += count + (page.foldedTitle.contains(word) ? kTitleWeight : 0);
      }
      if (score > 0) found.append({score, HelpPage{pageUrl(page.name), page.title}});
    }
    // The stable sort keeps index order among equal scores: the static pages by name, then the
    // generated ones.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<HelpPage> pages;
    for (const auto& [score, page] : found) pages << page;
    return pages;
  }

 private:
  struct Indexed {
    QString name, title, foldedTitle, text;
  };

  // Every page, the static ones first, then the instruction set and the
  // instructions in table order; made at the first search.
  const QList<Indexed>& index() const {
    // The index is built inside a const method at the first search, hence the mutable member.
    if (!index_) {
      const QStringList names = QDir(kResourceDir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name) +
                                generatedNames_;
      index_.emplace();
      for (const QString& name : names) {
        const QString html = text(name);
        const QString title = titleOf(html);
        index_->append({name, title, folded(title), folded(plainText(html))});
      }
    }
    return *index_;
  }

  std::vector<InstructionNote> notes_;
  QHash<QString, QString> generated_;  // page name -> HTML
  QStringList generatedNames_;         // the instruction set, then the instructions in table order
  mutable std::optional<QList<Indexed>> index_;
};

const Catalogue& catalogue() {
  // The function-local static is built once, on the first call.
  static const Catalogue instance;
  return instance;
}

QString searchPage(const QString& words) {
  QString results;
  for (const HelpPage& page : searchHelp(words))
    results += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(page.url.path().mid(1), escaped(page.title));
  // With no match, the page shows the "Aucune page" paragraph instead of an empty list.
  results = results.isEmpty() ? QStringLiteral("<p>Aucune page ne contient ces mots.</p>")
                              : QStringLiteral("<ul class=\"resultats\">\n") + results + "</ul>";
  return QString::fromStdString(filledTemplate(readResourceBytes(QString(kTemplateDir) + kSearchPage),
                                               {{"mots", htmlEscaped(words.simplified().toStdString())},
                                                {"resultats", results.toStdString()}}));
}

}  // namespace

QUrl helpContentsUrl() { return pageUrl(kContentsPage); }

std::optional<QUrl> helpUrlForContext(int context) { return optionalPageUrl(helpTargetForContext(context)); }

std::optional<QUrl> helpUrlForTopic(const QString& topic) { return optionalPageUrl(helpTargetForTopic(topic.toStdString())); }

QString helpText(const QUrl& url) {
  // Resolving against the contents URL turns a relative name into a full help URL. An absolute URL
  // of another scheme is then refused.
  const QUrl full = helpContentsUrl().resolved(url);
  if (full.scheme() != QLatin1String(kHelpScheme)) return {};
  // The page name is the path without its leading slash.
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
  // Words are folded the same way as the index and split on spaces. Blank input returns no pages
  // without building the index.
  const QStringList wanted = folded(words.simplified()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return wanted.isEmpty() ? QList<HelpPage>() : catalogue().search(wanted);
}

const std::vector<InstructionNote>& instructionNotes() { return catalogue().notes(); }

}  // namespace etabli
