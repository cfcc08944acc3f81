// The signature check on its own: known answers, the signature file's form, the key's form,
// the serie and the digest rule.

#include "Signer.h"

#include "services/trust/Authenticity.h"

#include <gtest/gtest.h>

namespace {

using authtest::Signer;

// Turns a hex literal into the raw bytes that the keys and signatures of the known answers are
// given as.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// VerifyDetached takes the message, the signature file's text in base64 and a raw key. It must
// accept the two published pairs and refuse each mix of message, key and signature that does not
// belong together.
TEST(Signature, KnownAnswersFromTheEd25519Definition)
{
    // The first two test vectors of the Ed25519 definition (RFC 8032, section 7.1).
    const QByteArray key1 = hex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const QByteArray sig1 = hex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    const QByteArray key2 = hex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const QByteArray sig2 = hex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");

    EXPECT_TRUE(services::VerifyDetached("", sig1.toBase64(), key1));
    // One line feed after the base64 is accepted, since the file SignatureFileText writes ends
    // with one.
    EXPECT_TRUE(services::VerifyDetached("\x72", sig2.toBase64() + "\n", key2));
    EXPECT_FALSE(services::VerifyDetached("\x72", sig1.toBase64(), key1)) << "another message";
    EXPECT_FALSE(services::VerifyDetached("\x72", sig2.toBase64(), key1)) << "another key";
    EXPECT_FALSE(services::VerifyDetached("", sig2.toBase64(), key1)) << "another signature";
}

// The table fixes the file form: one base64 line of a 64-byte signature, in the standard alphabet
// with padding, optionally followed by one LF or CR LF, checked with a 32-byte key. Any other
// form, length, key or changed byte is refused.
TEST(Signature, OnlyAWellFormedSignatureFileOfTheExactBytesVerifies)
{
    const Signer signer;
    const QByteArray data = authtest::configuration("3");
    const QByteArray sig = signer.signature(data);
    const QByteArray b64 = sig.toBase64();
    QByteArray changed = data;
    // Flipping the low bit of one byte keeps the length and changes only that byte.
    changed[10] = static_cast<char>(changed[10] ^ 1);
    QByteArray flippedSig = sig;
    flippedSig[0] = static_cast<char>(flippedSig[0] ^ 1);

    struct Case {
        const char* name;
        QByteArray data;
        QByteArray signatureFile;
        QByteArray key;
        bool verifies;
    } const cases[] = {
        {"good pair", data, b64, signer.publicKey(), true},
        {"trailing line feed", data, b64 + "\n", signer.publicKey(), true},
        {"trailing CR LF", data, b64 + "\r\n", signer.publicKey(), true},
        {"one byte of the file changed", changed, b64, signer.publicKey(), false},
        {"file with one more byte", data + "\n", b64, signer.publicKey(), false},
        {"signature of another file", data, signer.signature(changed).toBase64(), signer.publicKey(), false},
        {"one bit of the signature changed", data, flippedSig.toBase64(), signer.publicKey(), false},
        {"another key", data, b64, Signer(9).publicKey(), false},
        {"key of 31 bytes", data, b64, signer.publicKey().left(31), false},
        {"no key", data, b64, QByteArray(), false},
        {"empty signature file", data, "", signer.publicKey(), false},
        {"only a line break", data, "\n", signer.publicKey(), false},
        {"63 bytes", data, sig.left(63).toBase64(), signer.publicKey(), false},
        {"65 bytes", data, (sig + "x").toBase64(), signer.publicKey(), false},
        {"raw bytes, not base64", data, sig, signer.publicKey(), false},
        {"hexadecimal", data, sig.toHex(), signer.publicKey(), false},
        {"base64url alphabet", data, sig.toBase64(QByteArray::Base64UrlEncoding), signer.publicKey(),
         sig.toBase64(QByteArray::Base64UrlEncoding) == b64},
        {"padding left out", data, sig.toBase64(QByteArray::OmitTrailingEquals), signer.publicKey(), false},
        {"two line breaks", data, b64 + "\n\n", signer.publicKey(), false},
        {"leading blank", data, " " + b64, signer.publicKey(), false},
        {"line break inside", data, b64.left(40) + "\n" + b64.mid(40), signer.publicKey(), false},
        {"text after it", data, b64 + "\nextra", signer.publicKey(), false},
        {"two signatures", data, b64 + "\n" + b64 + "\n", signer.publicKey(), false},
    };
    // The base64url case verifies only when the signature's encoding contains no '+' or '/'. Then
    // both encodings are the same text, so its expectation is computed rather than fixed.
    for (const Case& c : cases)
        EXPECT_EQ(services::VerifyDetached(c.data, c.signatureFile, c.key), c.verifies) << c.name;
}

TEST(Signature, SignatureFileRoundTrip)
{
    const Signer signer;
    const QByteArray sig = signer.signature("abc");
    // SignatureFileText writes the base64 followed by one LF, and DecodeSignatureFile gives back
    // the 64 raw bytes.
    const QByteArray file = services::SignatureFileText(sig);
    EXPECT_EQ(file, sig.toBase64() + "\n");
    EXPECT_EQ(services::DecodeSignatureFile(file), sig);
}

TEST(Signature, PublicKeyText)
{
    const Signer signer;
    const QString good = signer.publicKeyBase64();
    // 32 bytes make ten full groups of 3 plus one of 2, so 11 groups of 4 characters: 44, ending
    // in one '='.
    ASSERT_EQ(good.size(), 44);
    EXPECT_EQ(services::DecodePublicKey(good), signer.publicKey());
    EXPECT_EQ(services::ToBase64(signer.publicKey()), good.toLatin1());

    QString lastBitsSet = good;
    // Character 42 carries the key's last four bits and two padding bits. 'B' and 'C' each set a
    // padding bit, so strict decoding must refuse the text although the bytes would still fit.
    lastBitsSet[42] = QLatin1Char(lastBitsSet[42] == QLatin1Char('B') ? 'C' : 'B');  // unused bits not zero
    // Refused forms: empty, one character short, an extra '=', a 31-byte key, hex, a leading
    // blank, a trailing line feed, set padding bits and a non-Latin letter. Each must decode to an
    // empty array.
    for (const QString& bad : {QString(), good.left(43), good + "=",
                               QString::fromLatin1(signer.publicKey().left(31).toBase64()),
                               QString::fromLatin1(signer.publicKey().toHex()), " " + good, good + "\n",
                               lastBitsSet, QString(good).replace(5, 1, QChar(0x00e9))})
        EXPECT_TRUE(services::DecodePublicKey(bad).isEmpty()) << bad.toStdString();
}

// SerieOf reads serie from the first section named velmarassist in any case, with the key name in
// any case and blanks trimmed. No key, an empty value or no such section gives 0. Anything but
// plain ASCII decimal digits gives nullopt.
TEST(Signature, Serie)
{
    // Eighteen nines fit a qint64 and parse. Nineteen pass its maximum of about 9.2e18 and are
    // refused.
    const QByteArray longest(18, '9');
    struct Case {
        QByteArray configuration;
        std::optional<qint64> serie;
    } const cases[] = {
        {"[velmarassist]\nversione=4.0.0\n", 0},
        {"[velmarassist]\nserie=\n", 0},
        {"[velmarassist]\nserie=7\n", 7},
        {"[velmarassist]\nSERIE = 12 \n", 12},
        {"[VelmarAssist]\nserie=007\n", 7},
        {"[velmarassist]\nserie=" + longest + "\n", 999999999999999999},
        {"[velmarassist]\nserie=" + longest + "9\n", std::nullopt},
        {"[velmarassist]\nserie=-1\n", std::nullopt},
        {"[velmarassist]\nserie=+3\n", std::nullopt},
        {"[velmarassist]\nserie=1.5\n", std::nullopt},
        {"[velmarassist]\nserie=12a\n", std::nullopt},
        {"[velmarassist]\nserie=1 2\n", std::nullopt},
        {"[velmarassist]\nserie=\xd9\xa3\n", std::nullopt},  // an Arabic-Indic three
        {"[1]\nserie=5\n", 0},                                 // another section's key is not the serie
        {"[velmarassist]\nserie=4\n[velmarassist]\nserie=9\n", 4},  // the first section counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(services::SerieOf(c.configuration), c.serie) << c.configuration.toStdString();
}

TEST(Signature, DigestIsMandatoryOnlyWithAKey)
{
    // With no key, an empty or malformed digest is not reported. With a key, the digest must be 64
    // hex digits in either case, and the size beside it a plain decimal.
    const QString digest(64, QLatin1Char('a'));
    {
        services::PublicKeyOverride off(QString{});
        EXPECT_FALSE(services::SignatureRequired());
        EXPECT_FALSE(services::RequiredDigestMissing(""));
        EXPECT_FALSE(services::RequiredDigestMissing("not a digest"));
    }
    services::PublicKeyOverride on(Signer().publicKeyBase64());
    EXPECT_TRUE(services::SignatureRequired());
    struct Case {
        QString sha256;
        bool missing;
    } const cases[] = {
        {digest, false},
        {digest.toUpper(), false},
        {"", true},
        {digest.left(63), true},
        {digest + "a", true},
        {QString(digest).replace(3, 1, "g"), true},
        {" " + digest.left(63), true},
        {QString(digest).replace(3, 1, QChar(0x0663)), true},
    };
    // A well-formed size of "20" keeps these cases about the digest alone.
    for (const Case& c : cases)
        EXPECT_EQ(services::RequiredDigestMissing(c.sha256, "20"), c.missing) << c.sha256.toStdString();

    // The size is mandatory beside the digest: a decimal number of bytes the launcher can fetch.
    struct SizeCase {
        QString dimensione;
        bool missing;
    } const sizes[] = {
        {"0", false}, {"2147483647", false}, {"", true}, {"2147483648", true}, {"-1", true}, {"1e3", true}, {" 20", true},
    };
    // 2147483647, the largest signed 32-bit value, passes and one more fails. A sign, an exponent
    // or a leading blank fails too.
    for (const SizeCase& c : sizes)
        EXPECT_EQ(services::RequiredDigestMissing(digest, c.dimensione), c.missing) << c.dimensione.toStdString();

    // Without a key neither is needed, but a size that is given must be well formed.
    services::PublicKeyOverride off{QString{}};
    // Without a key, an empty digest and an empty size pass, but a size that is given and not
    // decimal is still reported.
    EXPECT_FALSE(services::RequiredDigestMissing("", ""));
    EXPECT_TRUE(services::RequiredDigestMissing("", "12x"));
}

}  // namespace
