// What the source editor asks of the main window.
#pragma once

#include <QString>

class QWidget;

namespace etabli {

class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // Re-analyses the working copy, keeping the open windows where they
  // are; the analysis' box stands over `boxParent`.
  virtual void Reouvrir(QWidget* boxParent) = 0;
  // Status panel 2 (file name) and panel 3 ("Modifié" mark).
  virtual QString fileNamePanel() const = 0;
  virtual void setModifiedMark(bool modified) = 0;
  // The editor window opened (the editor command is disabled while it
  // exists) or closed (it is hidden, the next editor command makes a new one).
  virtual void editorOpened() = 0;
  virtual void editorClosed() = 0;
};

}  // namespace etabli
