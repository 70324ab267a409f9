// ETABLI speaks French whatever the system's locale, Qt's own dialogs and
// buttons included.
#pragma once

class QCoreApplication;

namespace etabli {

// Before the application exists: the locale Qt's file dialogs take from the
// system for sizes ("1,5 Kio", "6 octets") and dates becomes French; the
// user's character set stays as it is.
void useFrenchSystemLocale();

// French dates and numbers, and the French translation of Qt's own texts
// (Debian's qt6-translations-l10n) with the few texts it lacks. False when
// Qt's translation is not installed: its dialogs then speak English.
bool installFrenchTranslations(QCoreApplication& app);

}  // namespace etabli
