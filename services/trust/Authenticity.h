#pragma once
// The trust chain of the configuration file. When the build carries a public key, the
// configuration is used only together with a detached Ed25519 signature made with the firm's
// secret key (or with the next key a verified configuration announced): a downloaded pair
// replaces the local pair only once it verifies, has not expired ("scadenza") and is not older
// than anything accepted before ("serie", remembered in the data folder), every reader takes the
// configuration from a pair verified at the moment of reading, and each tool section must then
// carry a SHA-256 digest and a size, which the signature covers. Without a key nothing of this
// applies and the configuration is used as it is.
//
// Signature file: the base64 text (standard alphabet, with padding) of the 64-byte signature over
// the exact bytes of the configuration file, optionally followed by one line break.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace services {

// Shown by the launcher when a configuration is refused.
inline const QString kNotAuthenticMessage = QStringLiteral("File di configurazione non autentico");

// The largest configuration file the launcher fetches and the publishing tool writes or checks.
inline constexpr qint64 kMaxConfigurationBytes = 1024 * 1024;

// The signature of "velmarassist.ini" is "velmarassist.ini.sig", beside it on the site and on disk.
inline constexpr char kSignatureSuffix[] = ".sig";
QString SignaturePathFor(const QString& configurationPath);

// ---- The key in force ---------------------------------------------------------------------

// True when a public key is configured (the build setting, or a test's override): the
// configuration must then be signed. A configured text that is not a valid key still counts, and
// then nothing verifies.
bool SignatureRequired();

// The configured key's 32 bytes; empty when none is configured or the text is not a key.
QByteArray ConfiguredPublicKey();

// Replaces the configured key (base64 text; "" turns the feature off) for as long as it lives.
class PublicKeyOverride {
public:
    explicit PublicKeyOverride(const QString& base64);
    ~PublicKeyOverride();
    PublicKeyOverride(const PublicKeyOverride&) = delete;
    PublicKeyOverride& operator=(const PublicKeyOverride&) = delete;

private:
    QString mine_;
    const QString* previous_;
};

// ---- Encodings and the signature check ------------------------------------------------------

// The 32 bytes of a public key given as base64 text; empty when the text is anything else.
QByteArray DecodePublicKey(QStringView base64);

// The 64 signature bytes of a signature file's content; empty when it is anything else
// (wrong length, characters outside the alphabet, missing padding, blanks, more than one
// trailing line break).
QByteArray DecodeSignatureFile(QByteArrayView fileBytes);

// The content of a signature file for a 64-byte signature: its base64 text and a line break.
QByteArray SignatureFileText(QByteArrayView signature);

// Standard base64 with padding, as keys and signatures are written.
QByteArray ToBase64(QByteArrayView bytes);

// True only when signatureFileBytes is a well-formed signature file whose signature, checked
// against publicKey (32 bytes), covers exactly data.
bool VerifyDetached(QByteArrayView data, QByteArrayView signatureFileBytes, QByteArrayView publicKey);

// ---- The replay guard ----------------------------------------------------------------------

// The "serie" of a configuration (key "serie" of section "velmarassist"): 0 when the key is
// absent or empty, its value when it is a decimal number of 1 to 18 digits, nullopt when it is
// anything else. A configuration with a malformed "serie" is refused as a whole, so a mistyped
// value can never lower the guard.
std::optional<qint64> SerieOf(const QByteArray& configuration);

// ---- Expiry and the announced key -----------------------------------------------------------

// A time in the one form "scadenza" takes, UTC ISO 8601 "YYYY-MM-DDTHH:MM:SSZ"; nullopt for any
// other text.
std::optional<QDateTime> ParseExpiry(QStringView text);
// The same time written in that form.
QString ExpiryText(const QDateTime& at);

// The "scadenza" of a configuration (section "velmarassist"): an invalid QDateTime when the key
// is absent or empty, nullopt when it is malformed (the configuration is then refused as a whole).
std::optional<QDateTime> ExpiryOf(const QByteArray& configuration);

// The 32-byte key announced by "chiave_successiva" (section "velmarassist"): empty when absent
// or empty, nullopt when it is not the base64 text of a key.
std::optional<QByteArray> AnnouncedKeyOf(const QByteArray& configuration);

// What a signature check of a configuration found out.
struct CheckedConfiguration {
    QByteArray bytes;       // the exact bytes that were verified
    QByteArray signer;      // the accepted key the signature verified with
    qint64 serie = 0;
    QDateTime expiry;       // invalid: none
    QByteArray announced;   // the announced next key; empty: none

    bool expiredAt(const QDateTime& now) const { return expiry.isValid() && expiry <= now; }
};

// The configuration as checked against each of keys in turn; nullopt when no key verifies the
// signature or "serie", "scadenza" or "chiave_successiva" is malformed. Expiry is left to the caller.
std::optional<CheckedConfiguration> CheckConfiguration(const QByteArray& configuration,
                                                       QByteArrayView signatureFileBytes,
                                                       const std::vector<QByteArray>& keys);

// ---- The pair on disk ----------------------------------------------------------------------

enum class ConfigurationStatus {
    Usable,        // bytes holds the configuration to read
    Missing,       // no configuration file
    NotAuthentic,  // a key is configured and the pair does not verify (or a signed value is malformed)
    Expired,       // the pair verifies, but its "scadenza" has passed
};

struct TrustedConfiguration {
    ConfigurationStatus status = ConfigurationStatus::Missing;
    QByteArray bytes;  // only when Usable: the exact bytes that were verified
};

// The configuration at configurationPath as a reader may use it. Without a key: the file as it is.
// With one: the file and its signature file are read once each and the bytes are returned only
// when the signature verifies with a key in force, the signed values are well formed and the
// configuration has not expired; readers parse these bytes rather than reopening the file, so
// nothing put on disk after the check is ever read.
TrustedConfiguration LoadTrustedConfiguration(const QString& configurationPath);

enum class PairInstall {
    Installed,     // the downloaded pair is now the local pair
    NotAuthentic,  // refused: no key, bad signature, malformed signed value, expired, or a serie
                   // lower than the floor (the highest accepted before, or the build setting)
    Failed,        // verified, but it could not be moved into place (the local pair is as it was, or,
                   // if only the second rename failed, no longer verifies and counts as absent), or
                   // the floor could not be raised first
};

// Decides whether a downloaded configuration and signature (two temporary files in the folder of
// configurationPath) may replace the local pair, and installs them when they may: the signature
// must verify with a key in force, the signed values be well formed, the configuration not be
// expired and its serie not be lower than the floor (nor than a local pair that verifies). The
// raised floor and the key state it implies are written durably first; then both files are
// synced and renamed over the local pair (configuration first), and the folder is synced. The
// two temporary files are consumed or removed on every path (a caller that holds them open and
// locked keeps holding descriptors to names that are gone). Meant for a configured key only;
// without one it refuses.
PairInstall InstallDownloadedPair(const QString& downloadedConfiguration, const QString& downloadedSignature,
                                  const QString& configurationPath);

// ---- Tool digests --------------------------------------------------------------------------

// True when a key is configured and sha256 (the "sha256" value of a tool section "1" to "10") is
// not a well-formed digest, or dimensione (its "dimensione") not a well-formed size: the tool
// must then be refused before anything is requested, with the message that a tool which is not
// intact gets. Without a key only a "dimensione" that is present and malformed refuses it.
bool RequiredDigestMissing(const QString& sha256, const QString& dimensione = QString());

// The size a "dimensione" value gives: -1 when it is empty, nullopt when it is not a decimal
// number of bytes the launcher can fetch (at most kMaxToolBytes).
std::optional<qint64> ParseToolSize(QStringView dimensione);

}  // namespace services
