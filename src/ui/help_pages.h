// The help's pages in the desktop program: the French HTML pages shipped as
// resources, the instruction pages made from them (help/instruction_pages),
// the pages behind the context numbers and topic names the windows open
// (help/help_targets), and the search over every page.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

#include "help/instruction_pages.h"

namespace etabli {

// Help pages live at "aide:/name.html"; links between them are relative.
inline constexpr char kHelpScheme[] = "aide";

QUrl helpContentsUrl();
// The page, and the anchor in it, behind a context number or a topic name
// ("HM_JEU", "HM_LDA"); nothing when the help has none.
std::optional<QUrl> helpUrlForContext(int context);
std::optional<QUrl> helpUrlForTopic(const QString& topic);

// The text behind a help address (relative ones are taken from the help's
// root): a page's HTML or the style sheet; empty when there is none. The
// address "recherche.html?mots=..." gives the search's result page.
QString helpText(const QUrl& url);
QUrl helpSearchUrl(const QString& words);

struct HelpPage {
  QUrl url;
  QString title;
};
// The pages holding every word typed (case and accents ignored), those
// whose title holds one of them first.
QList<HelpPage> searchHelp(const QString& words);

// The notes of the instruction pages, in the order of the notes file
// (family by family).
const std::vector<InstructionNote>& instructionNotes();

}  // namespace etabli
