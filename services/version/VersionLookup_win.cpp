/*
 * Looks up the fixed version block through the platform's version functions. It sizes a buffer for
 * the file's whole version resource, fills it, asks for the root value (the fixed block) and
 * copies its thirteen values into the shared result type. The language argument is unused because
 * the platform chooses the language itself.
 */
#include "services/version/VersionLookup.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <cstring>
#include <vector>

namespace services {

pe::VersionLookupResult LookUpFixedFileInfo(const QString& path, std::uint16_t)
{
    pe::VersionLookupResult result;
    // Only ordinary files: a device or pipe in a file's place is not read.
    if (!platform::regularFileExists(path))
        return result;  // no version information
    const std::wstring file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    // A size of zero is returned both for a file without version resource and on failure; both
    // give the default NoVersionResource status.
    if (size == 0)
        return result;
    std::vector<unsigned char> buffer(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, buffer.data())) {
        result.status = pe::VersionLookup::ResourceUnreadable;
        return result;
    }
    void* block = nullptr;
    UINT length = 0;
    // The root path names the fixed block; a missing value or one shorter than the structure
    // counts as no well-formed block.
    if (!VerQueryValueW(buffer.data(), L"\\", &block, &length) || !block || length < sizeof(VS_FIXEDFILEINFO)) {
        result.status = pe::VersionLookup::NoFixedBlock;
        return result;
    }
    VS_FIXEDFILEINFO fixed{};
    std::memcpy(&fixed, block, sizeof fixed);  // the 52-byte block, copied out of the buffer
    result.status = pe::VersionLookup::Found;
    result.fixed = {fixed.dwSignature,     fixed.dwStrucVersion,   fixed.dwFileVersionMS,
                    fixed.dwFileVersionLS, fixed.dwProductVersionMS, fixed.dwProductVersionLS,
                    fixed.dwFileFlagsMask, fixed.dwFileFlags,      fixed.dwFileOS,
                    fixed.dwFileType,      fixed.dwFileSubtype,    fixed.dwFileDateMS,
                    fixed.dwFileDateLS};
    return result;
}

}  // namespace services
