// The help window "Aide d'ETABLI": the help pages in a browser, with the
// contents, back and forward buttons and a search field. Links between the
// pages are followed; a link that leads out of the help opens nothing.
#pragma once

#include <QMainWindow>
#include <QUrl>

class QLineEdit;
class QTextBrowser;

namespace etabli {

class THelpWin : public QMainWindow {
  Q_OBJECT

 public:
  explicit THelpWin(QWidget* parent = nullptr);

  // Shows the window, raised, on the page of a context number or a topic
  // name, or on the contents when the help has no such page.
  void showContext(int context);
  void showTopic(const QString& topic);
  // Lists, as links, the pages that hold every word typed.
  void search(const QString& words);

  QTextBrowser* browser() const { return browser_; }
  QUrl currentPage() const;

 private:
  void createToolBar();
  void open(const QUrl& url);
  void followLink(const QUrl& url);

  QTextBrowser* browser_;
  QLineEdit* searchField_;
};

}  // namespace etabli
