#include "support/test_env.h"

#include <QFile>

namespace etabli::test {

TestEnv::TestEnv() {
  qputenv("ETABLI_INI", iniPath().toLocal8Bit());
  qputenv("ETABLI_STATE", stateDir().toLocal8Bit());
}

TestEnv::~TestEnv() {
  qunsetenv("ETABLI_INI");
  qunsetenv("ETABLI_STATE");
}

QString TestEnv::writeFile(const QString& name, const QByteArray& bytes) const {
  const QString target = name.startsWith('/') ? name : path(name);
  QFile file(target);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return target;
}

QByteArray TestEnv::readFile(const QString& name) const {
  QFile file(name.startsWith('/') ? name : path(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace etabli::test
