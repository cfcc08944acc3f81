// This machine's environment on Windows: the process environment and the product name that
// the registry keeps under HKEY_LOCAL_MACHINE.

#include "platform/Environment.h"

#include <windows.h>

#include <vector>

namespace platform {
namespace {

class SystemEnvironment final : public EnvironmentService {
public:
    QString variable(const QString& name) const override
    {
        // The platform matches names without regard to case. The value may change between the
        // two calls, so the size is asked again until it fits.
        const std::wstring key = name.toStdWString();
        std::vector<wchar_t> buffer(256);
        for (;;) {
            SetLastError(ERROR_SUCCESS);
            const DWORD length = GetEnvironmentVariableW(key.c_str(), buffer.data(), DWORD(buffer.size()));
            if (length == 0)
                return {};
            if (length < buffer.size())
                return QString::fromWCharArray(buffer.data(), length);
            buffer.resize(length);
        }
    }

    QString productName() const override
    {
        static const wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
        DWORD bytes = 0;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"ProductName", RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS)
            return {};
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
        bytes = DWORD(buffer.size() * sizeof(wchar_t));
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"ProductName", RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes) !=
            ERROR_SUCCESS)
            return {};
        return QString::fromWCharArray(buffer.data());  // RegGetValueW ends the text with a NUL
    }
};

}  // namespace

EnvironmentService& systemEnvironment()
{
    static SystemEnvironment service;
    return service;
}

}  // namespace platform
