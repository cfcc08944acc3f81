#include "services/trust/Authenticity.h"

#include "platform/FileIo.h"
#include "services/transfer/Download.h"
#include "services/ini/IniIndex.h"
#include "services/transfer/ToolFileChecks.h"
#include "services/trust/TrustState.h"

#include "velmar_config.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace services {
namespace {

// A configuration file is a few kilobytes and a signature file 89 bytes: anything larger than
// the shared limit is refused unread.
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

// The checked configuration of a pair on disk, or nullopt.
std::optional<CheckedConfiguration> checkedPair(const QString& configurationPath, const QString& signaturePath,
                                                const std::vector<QByteArray>& keys)
{
    const std::optional<QByteArray> configuration = readSmallFile(configurationPath, kMaxConfigurationBytes);
    const std::optional<QByteArray> signature = readSmallFile(signaturePath, kMaxSignatureFileBytes);
    if (!configuration || !signature)
        return std::nullopt;
    return CheckConfiguration(*configuration, *signature, keys);
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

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

std::optional<QDateTime> ParseExpiry(QStringView text)
{
    // Exactly "YYYY-MM-DDTHH:MM:SSZ": every other character a digit.
    static constexpr char16_t kShape[] = u"0000-00-00T00:00:00Z";
    if (text.size() != qsizetype(std::size(kShape) - 1))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (kShape[i] == u'0' ? !isDigit(text[i]) : text[i] != QChar(kShape[i]))
            return std::nullopt;
    }
    const auto number = [&](qsizetype from, qsizetype length) { return text.mid(from, length).toInt(); };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QString ExpiryText(const QDateTime& at) { return at.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")); }

std::optional<QDateTime> ExpiryOf(const QByteArray& configuration)
{
    const QString text = ReadIniText(configuration, u"velmarassist", u"scadenza");
    if (text.isEmpty())
        return QDateTime();
    return ParseExpiry(text);
}

std::optional<QByteArray> AnnouncedKeyOf(const QByteArray& configuration)
{
    const QString text = ReadIniText(configuration, u"velmarassist", u"chiave_successiva");
    if (text.isEmpty())
        return QByteArray();
    QByteArray key = DecodePublicKey(text);
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

std::optional<CheckedConfiguration> CheckConfiguration(const QByteArray& configuration,
                                                       QByteArrayView signatureFileBytes,
                                                       const std::vector<QByteArray>& keys)
{
    CheckedConfiguration checked;
    for (const QByteArray& key : keys) {
        if (VerifyDetached(configuration, signatureFileBytes, key)) {
            checked.signer = key;
            break;
        }
    }
    if (checked.signer.isEmpty())
        return std::nullopt;
    const std::optional<qint64> serie = SerieOf(configuration);
    const std::optional<QDateTime> expiry = ExpiryOf(configuration);
    const std::optional<QByteArray> announced = AnnouncedKeyOf(configuration);
    if (!serie || !expiry || !announced)
        return std::nullopt;
    checked.bytes = configuration;
    checked.serie = *serie;
    checked.expiry = *expiry;
    checked.announced = *announced;
    return checked;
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
    const QByteArray buildKey = ConfiguredPublicKey();
    const TrustState state = LoadTrustState(folderOf(configurationPath), buildKey);
    std::optional<CheckedConfiguration> checked =
        checkedPair(configurationPath, SignaturePathFor(configurationPath), state.acceptedKeys());
    if (!checked)
        return {ConfigurationStatus::NotAuthentic, {}};
    if (checked->expiredAt(QDateTime::currentDateTimeUtc()))
        return {ConfigurationStatus::Expired, {}};
    return {ConfigurationStatus::Usable, std::move(checked->bytes)};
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
    const QByteArray buildKey = ConfiguredPublicKey();
    const QString folder = folderOf(configurationPath);
    const TrustState state = LoadTrustState(folder, buildKey);
    const std::optional<CheckedConfiguration> candidate =
        checkedPair(downloadedConfiguration, downloadedSignature, state.acceptedKeys());
    if (!candidate || candidate->expiredAt(QDateTime::currentDateTimeUtc()))
        return PairInstall::NotAuthentic;

    // The floor: the highest serie accepted before (kept in its own file, so that a lost or
    // broken pair does not lower it), the build setting, and a local pair that verifies (a data
    // folder from before the floor file existed).
    const std::optional<CheckedConfiguration> local =
        checkedPair(configurationPath, SignaturePathFor(configurationPath), state.acceptedKeys());
    const qint64 floor = std::max(state.floor, local ? local->serie : qint64(0));
    if (candidate->serie < floor)
        return PairInstall::NotAuthentic;
    // Raised before the pair moves, so that no crash leaves a newer pair above the floor.
    if (!StoreTrustState(folder, buildKey, state.afterAccepting(candidate->serie, candidate->signer, candidate->announced)))
        return PairInstall::Failed;
    // The same configuration again (what nearly every start fetches): the local pair already
    // verifies for exactly these bytes, so it stays as it is, without syncs or renames.
    if (local && local->bytes == candidate->bytes)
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

std::optional<qint64> ParseToolSize(QStringView dimensione)
{
    if (dimensione.isEmpty())
        return -1;
    if (dimensione.size() > 10)
        return std::nullopt;
    qint64 size = 0;
    for (const QChar c : dimensione) {
        if (!isDigit(c))
            return std::nullopt;
        size = size * 10 + (c.unicode() - u'0');
    }
    if (size > kMaxTransferBytes)
        return std::nullopt;
    return size;
}

bool RequiredDigestMissing(const QString& sha256, const QString& dimensione)
{
    const std::optional<qint64> size = ParseToolSize(dimensione);
    if (!size)
        return true;  // a mistyped size never lets a tool through unchecked
    return SignatureRequired() && (!IsWellFormedSha256(sha256) || *size < 0);
}

}  // namespace services
