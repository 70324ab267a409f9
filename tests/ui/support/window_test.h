// What the tests of the main window and its commands start from: for each
// test function a private settings file and state folder, scripted dialogs
// emptied, and the loop program written as BOUCLE.AS9.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "support/scripted_dialogs.h"
#include "support/test_env.h"

namespace etabli::test {

class WindowTest : public QObject {
  Q_OBJECT

 protected:
  // The settings file's value of a key, "(absent)" when it has none.
  QString setting(const char* section, const char* key) const;

  std::unique_ptr<TestEnv> env_;
  ScriptedDialogs dialogs_;
  QString program_;

 private slots:
  void init();
  void cleanup();
};

}  // namespace etabli::test
