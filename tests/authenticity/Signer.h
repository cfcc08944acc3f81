#pragma once
// A signing key for the tests, made with libsodium from a fixed seed, and the files of a signed
// configuration as the firm's tool would write them.

#include "services/trust/Authenticity.h"

#include <QByteArray>
#include <QString>

#include <sodium.h>

namespace authtest {

class Signer {
public:
    explicit Signer(unsigned char seedByte = 7)
    {
        if (sodium_init() < 0)
            std::abort();
        unsigned char seed[crypto_sign_SEEDBYTES];
        for (unsigned char& b : seed)
            b = seedByte;
        crypto_sign_seed_keypair(pk_, sk_, seed);
    }

    QByteArray publicKey() const { return QByteArray(reinterpret_cast<const char*>(pk_), sizeof pk_); }
    QString publicKeyBase64() const { return QString::fromLatin1(publicKey().toBase64()); }

    QByteArray signature(const QByteArray& data) const
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<unsigned long long>(data.size()), sk_);
        return QByteArray(reinterpret_cast<const char*>(sig), sizeof sig);
    }

    // The content of the signature file: base64 and a line break.
    QByteArray signatureFile(const QByteArray& data) const { return signature(data).toBase64() + '\n'; }

private:
    unsigned char pk_[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk_[crypto_sign_SECRETKEYBYTES];
};

// A small configuration with the given serie ("" leaves the key out).
inline QByteArray configuration(const QByteArray& serie, const QByteArray& caption = "Help Desk")
{
    QByteArray text = "[velmarassist]\nversione=4.0.0\n";
    if (!serie.isEmpty())
        text += "serie=" + serie + "\n";
    return text + "\n[1]\nnome=" + caption + "\neseguibile=help.exe\nversione=\nsha256=" + QByteArray(64, 'a') + "\n";
}

}  // namespace authtest
