#include "ui/help_key.h"

#include <QShortcut>
#include <QWidget>

#include "ui/dialogs.h"

namespace etabli {

void addHelpKey(QWidget* window, Dialogs& dialogs, std::function<int()> context) {
  auto* key = new QShortcut(QKeySequence::HelpContents, window);
  QObject::connect(key, &QShortcut::activated, window, [window, &dialogs, context = std::move(context)] {
    // An open menu goes away first, so that the page comes up in front.
    if (window->windowType() == Qt::Popup) window->close();
    dialogs.showHelpContext(context());
  });
}

void addHelpKey(QWidget* window, Dialogs& dialogs, int context) {
  addHelpKey(window, dialogs, [context] { return context; });
}

}  // namespace etabli
