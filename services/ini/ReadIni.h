#pragma once
// One value of an INI file on disk, as the launcher's configuration is read. On Windows the
// platform's profile function reads it (ReadIni_win.cpp), elsewhere our parser over IniIndex,
// which agrees with the platform's except for the differences kept on purpose (see the
// agreement test). Never raises an error: anything missing reads as "".

#include <QString>

namespace services {

// Names matched without regard to case, the text after the first "=" with blanks around it
// removed and one pair of surrounding quotes removed, at most 254 characters; "" for a missing
// file, section or key.
QString ReadIni(const QString& file, const QString& section, const QString& key);

}  // namespace services
