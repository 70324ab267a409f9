/*
 * Builds the help window: a text browser that fetches every page, style sheet and search result
 * through helpText, a tool bar with contents, back, forward and a search field, and a status bar.
 * The contents button, context numbers, topic names and searches all show their page through open,
 * which also brings the window forward. Clicked links go through followLink instead, which loads
 * only addresses in the help's own scheme. The back and forward actions follow the browser's
 * history signals, so each is enabled only while the browser has a page to go to.
 */
#include "ui/help_window.h"

#include <QAction>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

#include "ui/controls/drawn_icons.h"
#include "ui/help_pages.h"

namespace etabli {
namespace {

// How long the out-of-help message stays in the status bar before it is cleared.
constexpr int kMessageTime = 5000;  // ms

// Pages, their style sheet and the search's results come from the help
// alone: nothing is read from the disk or the network.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  // The resource type is ignored, so pages, style sheets and images are all asked of helpText; an
  // empty text becomes a null QVariant, which the browser takes as no resource.
  QVariant loadResource(int, const QUrl& name) override {
    const QString text = helpText(name);
    return text.isEmpty() ? QVariant() : QVariant(text);
  }
};

}  // namespace

THelpWin::THelpWin(QWidget* parent)
    : QMainWindow(parent), browser_(new HelpBrowser(this)), searchField_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Aide d'ETABLI"));
  // Links are followed here, so that one leading out of the help is not.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  browser_->document()->setDocumentMargin(12);
  connect(browser_, &QTextBrowser::anchorClicked, this, &THelpWin::followLink);
  setCentralWidget(browser_);
  createToolBar();
  statusBar();  // tells why a link that leads out of the help opens nothing
  resize(720, 640);
}

void THelpWin::createToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
  bar->setObjectName(QStringLiteral("Navigation"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Each button is built the same way: an action owned by the window, given an object name, wired
  // to its slot and appended to the bar, so buttons appear in call order.
  const auto action = [this, bar](const char* name, const QIcon& icon, const QString& text, auto slot) {
    auto* a = new QAction(icon, text, this);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    bar->addAction(a);
    return a;
  };
  action("Sommaire", style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Sommaire"),
         [this] { open(helpContentsUrl()); });
  QAction* back = action("Precedent", style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Précédent"),
                         [this] { browser_->backward(); });
  QAction* forward = action("Suivant", style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Suivant"),
                            [this] { browser_->forward(); });
  back->setShortcut(QKeySequence::Back);
  forward->setShortcut(QKeySequence::Forward);
  // Both start disabled because the history is empty until the first page is set; the two
  // connections below then keep them in step with the browser.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

  // An expanding blank widget pushes the search field and its button to the right end of the bar.
  auto* gap = new QWidget(bar);
  gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(gap);
  searchField_->setObjectName(QStringLiteral("Recherche"));
  searchField_->setPlaceholderText(QStringLiteral("Mots à chercher"));
  searchField_->setClearButtonEnabled(true);
  searchField_->setMinimumWidth(180);
  bar->addWidget(searchField_);
  QAction* find = action("Chercher", drawnIcon(DrawnIcon::Find), QStringLiteral("Chercher"),
                         [this] { search(searchField_->text()); });
  // Enter in the field triggers the same action as the Chercher button, so both search the field's
  // current text.
  connect(searchField_, &QLineEdit::returnPressed, find, &QAction::trigger);
}

QUrl THelpWin::currentPage() const { return browser_->source(); }

// A context the help doesn't know opens the contents rather than leaving the window on its
// previous page.
void THelpWin::showContext(int context) { open(helpUrlForContext(context).value_or(helpContentsUrl())); }

void THelpWin::showTopic(const QString& topic) { open(helpUrlForTopic(topic).value_or(helpContentsUrl())); }

void THelpWin::search(const QString& words) {
  // Blank or whitespace-only input leaves the page as it is; otherwise the words are written into
  // the field, so a search started elsewhere shows what was searched.
  if (words.trimmed().isEmpty()) return;
  searchField_->setText(words);
  open(helpSearchUrl(words));
}

void THelpWin::open(const QUrl& url) {
  browser_->setSource(url);
  // show() alone does not restore a minimised window, so it is brought back to normal first.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void THelpWin::followLink(const QUrl& url) {
  // Any other scheme, web or file, is never loaded; the status bar says why instead.
  if (url.scheme() == QLatin1String(kHelpScheme)) {
    browser_->setSource(url);
    return;
  }
  statusBar()->showMessage(QStringLiteral("Ce lien mène hors de l'aide : il ne s'ouvre pas ici."), kMessageTime);
}

}  // namespace etabli
