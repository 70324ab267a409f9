#include "support/window_test.h"

#include "settings/ini_file.h"
#include "support/main_session.h"

namespace etabli::test {

QString WindowTest::setting(const char* section, const char* key) const {
  IniFile ini;
  ini.load(env_->iniPath().toStdString());
  return QString::fromStdString(ini.value(section, key).value_or("(absent)"));
}

void WindowTest::init() {
  env_ = std::make_unique<TestEnv>();
  dialogs_.clear();
  program_ = env_->writeFile("BOUCLE.AS9", kLoopProgram);
}

void WindowTest::cleanup() { env_.reset(); }

}  // namespace etabli::test
