#pragma once
// The firm's signing key. The secret key file holds one line: the base64 text of libsodium's
// 64-byte Ed25519 secret key (the 32-byte seed followed by the public key). It is written once,
// readable by its owner only, and never overwritten.

#include <QByteArray>
#include <QString>

#include <optional>

namespace publish {

class Output;

struct SecretKey {
    QByteArray secret;  // 64 bytes
    QByteArray publicKey() const { return secret.right(32); }
};

// Makes a new key pair and writes the secret key to path (owner-only, refuses an existing path).
// Returns the new key, or nullopt after an error line.
std::optional<SecretKey> CreateKeyFile(const QString& path, const Output& out);

// Reads a secret key file; nullopt after an error line (unreadable, malformed, wrong size, or a
// public half that does not belong to the seed).
std::optional<SecretKey> ReadKeyFile(const QString& path, const Output& out);

// The detached signature (64 bytes) of data.
QByteArray SignDetached(const QByteArray& data, const SecretKey& key);

}  // namespace publish
