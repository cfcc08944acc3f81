/*
 * Makes, reads and uses the Ed25519 signing key through libsodium. CreateKeyFile draws a fresh key
 * pair and stores the 64-byte secret as one base64 line in a file it creates itself. ReadKeyFile
 * turns such a file back into a SecretKey after checking its size, its encoding and that the
 * public half follows from the seed. SignDetached signs with the key either of them returns. Both
 * file functions initialise libsodium first, report each failure through the given Output and then
 * return nullopt.
 */
#include "Keys.h"

#include "Output.h"

#include "services/trust/Authenticity.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace publish {
namespace {

// Base64 of 64 bytes is 88 characters, so this cap leaves ample room for whitespace while still
// turning away much larger files.
constexpr qint64 kMaxKeyFileBytes = 1024;

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is retried, and a return of 0 counts as failure rather than looping
    // forever.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

std::optional<SecretKey> CreateKeyFile(const QString& path, const Output& out)
{
    if (sodium_init() < 0) {
        out.error(QStringLiteral("libsodium cannot be initialised"));
        return std::nullopt;
    }
    SecretKey key;
    key.secret.resize(crypto_sign_SECRETKEYBYTES);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_keypair(publicKey, reinterpret_cast<unsigned char*>(key.secret.data()));

    // O_EXCL: never replace a key, and never follow a link someone put at that name.
    const QByteArray name = QFile::encodeName(path);
    // Mode 0600 leaves the file readable by its owner only; O_CLOEXEC closes the descriptor in any
    // program started by exec.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        out.error(err == EEXIST ? QStringLiteral("%1 already exists; a key is never overwritten").arg(path)
                                : QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err))));
        return std::nullopt;
    }
    // fsync runs before close so that the key is on disk before it is reported as made.
    const bool written = writeAll(fd, services::ToBase64(key.secret) + '\n') && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(name.constData());
        out.error(QStringLiteral("cannot write %1").arg(path));
        return std::nullopt;
    }
    return key;
}

std::optional<SecretKey> ReadKeyFile(const QString& path, const Output& out)
{
    if (sodium_init() < 0) {
        out.error(QStringLiteral("libsodium cannot be initialised"));
        return std::nullopt;
    }
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        out.error(QStringLiteral("cannot read the key file %1").arg(path));
        return std::nullopt;
    }
    // Reading one byte past the cap tells an oversized file apart from one of exactly 1024 bytes;
    // surrounding whitespace, such as the trailing newline, is dropped before the size is
    // compared.
    QByteArray text = file.read(kMaxKeyFileBytes + 1).trimmed();
    if (text.size() > kMaxKeyFileBytes) {
        out.error(QStringLiteral("%1 is not a key file (too large)").arg(path));
        return std::nullopt;
    }
    QByteArray bytes(kMaxKeyFileBytes, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding must consume the whole text: an end short of the last character means a character
    // outside base64, such as a space or a second line. Empty text is refused as well.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()),
                          text.constData(), static_cast<std::size_t>(text.size()), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.constData() + text.size() || text.isEmpty()) {
        out.error(QStringLiteral("%1 is not a key file (not one line of base64)").arg(path));
        return std::nullopt;
    }
    if (length != crypto_sign_SECRETKEYBYTES) {
        out.error(QStringLiteral("%1 holds %2 bytes; a secret key has %3").arg(path).arg(length).arg(crypto_sign_SECRETKEYBYTES));
        return std::nullopt;
    }
    bytes.truncate(static_cast<qsizetype>(length));

    // The seed decides the key; the stored public half must be the one it gives.
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char derived[crypto_sign_SECRETKEYBYTES];
    // The first 32 bytes are the seed; rebuilding the secret from it and comparing all 64 bytes
    // shows whether the stored public half belongs to that seed.
    crypto_sign_seed_keypair(publicKey, derived, reinterpret_cast<const unsigned char*>(bytes.constData()));
    const bool consistent = sodium_memcmp(derived, bytes.constData(), crypto_sign_SECRETKEYBYTES) == 0;
    sodium_memzero(derived, sizeof derived);
    if (!consistent) {
        out.error(QStringLiteral("%1 is not a key file (its public half does not match its seed)").arg(path));
        return std::nullopt;
    }
    // Loose permissions only warn; the key is still returned.
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        out.warning(QStringLiteral("%1 can be read by other users; keep it for its owner only (chmod 600)").arg(path));
    return SecretKey{bytes};
}

QByteArray SignDetached(const QByteArray& data, const SecretKey& key)
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()),
                         reinterpret_cast<const unsigned char*>(key.secret.constData()));
    return signature;
}

}  // namespace publish
