// A private settings file and state folder for one window test: ETABLI_INI
// and ETABLI_STATE point into a temporary folder that starts empty.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace etabli::test {

class TestEnv {
 public:
  TestEnv();
  ~TestEnv();
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  QString dir() const { return dir_.path(); }
  QString iniPath() const { return dir_.filePath("ETABLI.INI"); }
  QString stateDir() const { return dir_.filePath("state"); }
  // A path in the folder, and a file written there (bytes as given).
  QString path(const QString& name) const { return dir_.filePath(name); }
  QString writeFile(const QString& name, const QByteArray& bytes) const;
  QByteArray readFile(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace etabli::test
