// The configuration reader on Windows: the platform's own profile function reads the file.
// Each call asks the platform, which keeps recently read files itself.

#include "services/ini/ReadIni.h"

#include "platform/Files.h"
#include "platform/WinPaths_win.h"

#include <windows.h>

namespace services {

QString ReadIni(const QString& file, const QString& section, const QString& key)
{
    // Only ordinary files: a folder, device or pipe in the file's place reads as empty. The path
    // goes to the platform whole and absolute, since a bare file name would be looked for in
    // the Windows folder rather than beside the program.
    if (file.isEmpty() || !platform::regularFileExists(file))
        return {};
    const std::wstring path = platform::win::wide(platform::win::nativePath(file));
    // Names are C strings for the platform: each ends at its first NUL, as ours do elsewhere.
    const std::wstring sectionName = platform::win::wide(section);
    const std::wstring keyName = platform::win::wide(key);
    // 255 characters with the terminating NUL: values of up to 254 characters come back whole.
    wchar_t value[255];
    const DWORD length = GetPrivateProfileStringW(sectionName.c_str(), keyName.c_str(), L"", value, 255, path.c_str());
    QString text = QString::fromWCharArray(value, int(length));
    // A value cut in the middle of a surrogate pair loses the half pair, as the reader does on
    // every other system.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

}  // namespace services
