#include "ui/french.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace etabli {
namespace {

// Qt's texts that its French translation leaves in English: the file
// dialog's types of entries.
class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    struct Row {
      const char *context, *source, *french;
    };
    static const Row kRows[] = {
        {"QAbstractFileIconProvider", "Folder", "Dossier"},
        {"QAbstractFileIconProvider", "Drive", "Lecteur"},
        {"QAbstractFileIconProvider", "File", "Fichier"},
    };
    for (const Row& row : kRows)
      if (qstrcmp(context, row.context) == 0 && qstrcmp(sourceText, row.source) == 0)
        return QString::fromUtf8(row.french);
    return {};
  }
};

}  // namespace

void useFrenchSystemLocale() {
  // LC_ALL would beat the categories set below: its value goes to LANG,
  // which still rules the others.
  if (qEnvironmentVariableIsSet("LC_ALL")) {
    qputenv("LANG", qgetenv("LC_ALL"));
    qunsetenv("LC_ALL");
  }
  for (const char* category : {"LC_MESSAGES", "LC_TIME", "LC_NUMERIC"}) qputenv(category, "fr_FR.UTF-8");
}

bool installFrenchTranslations(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  // Installed first, asked last: Qt's own translation wins where it has a text.
  app.installTranslator(new MissingQtTexts(&app));
  auto* qt = new QTranslator(&app);
  if (!qt->load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt;
    return false;
  }
  app.installTranslator(qt);
  return true;
}

}  // namespace etabli
