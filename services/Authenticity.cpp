#include "services/Authenticity.h"

#include "platform/FileIo.h"
#include "services/IniIndex.h"
#include "services/ToolFileChecks.h"

#include "velmar_config.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cstdio>

namespace services {
namespace {

// A configuration file is a few kilobytes and a signature file 89 bytes: anything much larger
// is refused unread.
constexpr qint64 kMaxConfigurationBytes = 4 * 1024 * 1024;
constexpr qint64 kMaxSignatureFileBytes = 1024;
constexpr int kMaxSerieDigits = 18;  // always fits a qint64

const QString* overrideKey = nullptr;

QString configuredKeyText()
{
    if (overrideKey)
        return *overrideKey;
    return QString::fromUtf8(velmar::config::kConfigPublicKey);
}

// libsodium is made ready once per process; every check fails if it cannot be.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Strict standard base64 of exactly `size` bytes: no blanks, padding required, unused bits zero.
QByteArray decodeExact(QByteArrayView text, std::size_t size)
{
    if (!sodiumReady() || text.isEmpty())
        return {};
    // Only the alphabet itself: the decoder is not left to judge bytes outside ASCII.
    for (const char c : text) {
        const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '+' || c == '/' || c == '=';
        if (!inAlphabet)
            return {};
    }
    QByteArray out(static_cast<qsizetype>(size), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    const int rc = sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), size, text.data(),
                                     static_cast<std::size_t>(text.size()), nullptr, &length, &end,
                                     sodium_base64_VARIANT_ORIGINAL);
    if (rc != 0 || length != size || end != text.data() + text.size())
        return {};
    return out;
}

// The whole content of a regular file of at most limit bytes; nullopt otherwise.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 limit)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;  // missing, or a pipe or device that could block
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool syncFile(const QString& path) { return platform::syncFileToDisk(path); }

// With durable the renames so far reach the disk with this one.
bool renameOver(const QString& from, const QString& to, bool durable)
{
    return platform::replaceFile(from, to, durable);
}

// The verified bytes of a pair, or nullopt: signature over exactly these bytes, serie well formed.
std::optional<QByteArray> verifiedPair(const QString& configurationPath, const QString& signaturePath,
                                       const QByteArray& publicKey)
{
    const std::optional<QByteArray> configuration = readSmallFile(configurationPath, kMaxConfigurationBytes);
    const std::optional<QByteArray> signature = readSmallFile(signaturePath, kMaxSignatureFileBytes);
    if (!configuration || !signature)
        return std::nullopt;
    if (!VerifyDetached(*configuration, *signature, publicKey) || !SerieOf(*configuration))
        return std::nullopt;
    return configuration;
}

}  // namespace

QString SignaturePathFor(const QString& configurationPath)
{
    return configurationPath + QLatin1String(kSignatureSuffix);
}

bool SignatureRequired() { return !configuredKeyText().isEmpty(); }

QByteArray ConfiguredPublicKey() { return DecodePublicKey(configuredKeyText()); }

PublicKeyOverride::PublicKeyOverride(const QString& base64) : mine_(base64), previous_(overrideKey)
{
    overrideKey = &mine_;
}

PublicKeyOverride::~PublicKeyOverride() { overrideKey = previous_; }

QByteArray DecodePublicKey(QStringView base64)
{
    // Characters outside Latin-1 become "?", which is refused like any other stray one.
    return decodeExact(base64.toLatin1(), crypto_sign_PUBLICKEYBYTES);
}

QByteArray DecodeSignatureFile(QByteArrayView fileBytes)
{
    QByteArrayView text = fileBytes;
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    return decodeExact(text, crypto_sign_BYTES);
}

QByteArray ToBase64(QByteArrayView bytes)
{
    if (!sodiumReady())
        return {};
    const std::size_t size =
        sodium_base64_encoded_len(static_cast<std::size_t>(bytes.size()), sodium_base64_VARIANT_ORIGINAL);
    QByteArray out(static_cast<qsizetype>(size), '\0');
    sodium_bin2base64(out.data(), size, reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<std::size_t>(bytes.size()), sodium_base64_VARIANT_ORIGINAL);
    out.chop(1);  // the terminating NUL
    return out;
}

QByteArray SignatureFileText(QByteArrayView signature) { return ToBase64(signature) + '\n'; }

bool VerifyDetached(QByteArrayView data, QByteArrayView signatureFileBytes, QByteArrayView publicKey)
{
    if (!sodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const QByteArray signature = DecodeSignatureFile(signatureFileBytes);
    if (signature.isEmpty())
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(data.data()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

std::optional<qint64> SerieOf(const QByteArray& configuration)
{
    const QString text = ReadIniText(configuration, u"velmarassist", u"serie");
    if (text.isEmpty())
        return 0;
    if (text.size() > kMaxSerieDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

TrustedConfiguration LoadTrustedConfiguration(const QString& configurationPath)
{
    if (!QFileInfo::exists(configurationPath))
        return {ConfigurationStatus::Missing, {}};
    if (!SignatureRequired()) {
        std::optional<QByteArray> bytes = readSmallFile(configurationPath, kMaxConfigurationBytes);
        if (!bytes)
            return {ConfigurationStatus::Missing, {}};
        return {ConfigurationStatus::Usable, std::move(*bytes)};
    }
    std::optional<QByteArray> bytes =
        verifiedPair(configurationPath, SignaturePathFor(configurationPath), ConfiguredPublicKey());
    if (!bytes)
        return {ConfigurationStatus::NotAuthentic, {}};
    return {ConfigurationStatus::Usable, std::move(*bytes)};
}

PairInstall InstallDownloadedPair(const QString& downloadedConfiguration, const QString& downloadedSignature,
                                  const QString& configurationPath)
{
    // Whatever happens, neither temporary file outlives this call.
    struct RemoveLeftovers {
        const QString& a;
        const QString& b;
        ~RemoveLeftovers()
        {
            if (!a.isEmpty())
                QFile::remove(a);
            if (!b.isEmpty())
                QFile::remove(b);
        }
    } leftovers{downloadedConfiguration, downloadedSignature};

    if (!SignatureRequired())
        return PairInstall::NotAuthentic;
    const QByteArray key = ConfiguredPublicKey();
    const std::optional<QByteArray> candidate = verifiedPair(downloadedConfiguration, downloadedSignature, key);
    if (!candidate)
        return PairInstall::NotAuthentic;

    // A local pair that does not verify sets no floor: it is never used anyway.
    const std::optional<QByteArray> local =
        verifiedPair(configurationPath, SignaturePathFor(configurationPath), key);
    if (local && *SerieOf(*candidate) < *SerieOf(*local))
        return PairInstall::NotAuthentic;
    // The same configuration again (what nearly every start fetches): the local pair already
    // verifies for exactly these bytes, so it stays as it is, without syncs or renames.
    if (local && *local == *candidate)
        return PairInstall::Installed;

    if (!syncFile(downloadedConfiguration) || !syncFile(downloadedSignature))
        return PairInstall::Failed;
    // A crash between the two renames leaves a pair that does not verify: it is then treated as
    // no local copy, never as a trusted one.
    if (!renameOver(downloadedConfiguration, configurationPath, false))
        return PairInstall::Failed;
    if (!renameOver(downloadedSignature, SignaturePathFor(configurationPath), true))
        return PairInstall::Failed;
    return PairInstall::Installed;
}

bool RequiredDigestMissing(const QString& sha256)
{
    return SignatureRequired() && !IsWellFormedSha256(sha256);
}

}  // namespace services
