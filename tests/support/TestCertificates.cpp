#include "support/TestCertificates.h"

#include <QRandomGenerator>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace testsupport {
namespace {

// The certificates are made with libcrypto in the test process itself, so the same code runs on
// every platform the tests run on (no openssl program is needed, under Wine neither).
struct KeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct CertFree { void operator()(X509* c) const { X509_free(c); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("making the test certificates: ") + what);
}

Key newKey()
{
    Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "extension");
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    require(added, "extension");
}

// A certificate for a common name and key, valid from an hour ago for two days, signed
// by `issuerKey` under `issuer`'s name (itself when null).
Cert makeCertificate(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey)
{
    Cert cert(X509_new());
    require(cert != nullptr, "certificate");
    // A serial of its own: authorities made by two tests share their name, and Windows tells
    // certificates apart by issuer and serial.
    const std::uint64_t serial = QRandomGenerator::global()->generate64() >> 1;
    X509* c = cert.get();
    require(X509_set_version(c, 2) == 1, "version");
    require(ASN1_INTEGER_set_uint64(X509_get_serialNumber(c), serial) == 1, "serial");
    require(X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr, "validity");
    require(X509_gmtime_adj(X509_getm_notAfter(c), 2L * 24 * 3600) != nullptr, "validity");
    require(X509_set_pubkey(c, key) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(c);
    require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName),
                                       -1, -1, 0) == 1,
            "name");
    require(X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");
    X509* extensionIssuer = issuer ? issuer : c;
    addExtension(c, extensionIssuer, NID_subject_key_identifier, "hash");
    addExtension(c, extensionIssuer, NID_authority_key_identifier, "keyid:always");
    if (issuer) {
        addExtension(c, extensionIssuer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, extensionIssuer, NID_key_usage, "critical,digitalSignature");
        addExtension(c, extensionIssuer, NID_ext_key_usage, "serverAuth");
        // The address as a DNS name too: with its own authorities libcurl's Schannel side
        // matches the host against DNS names only.
        addExtension(c, extensionIssuer, NID_subject_alt_name, "IP:127.0.0.1,DNS:127.0.0.1");
    } else {
        addExtension(c, extensionIssuer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, extensionIssuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    require(X509_sign(c, issuerKey, EVP_sha256()) > 0, "signature");
    return cert;
}

void writePem(const QString& path, const std::function<int(BIO*)>& write)
{
    BIO* file = BIO_new_file(path.toUtf8().constData(), "wb");
    require(file != nullptr, "file");
    const bool written = write(file) == 1;
    require(BIO_free(file) == 1 && written, "file");
}

}  // namespace

TestCertificates::TestCertificates()
{
    const Key authorityKey = newKey();
    const Cert authority = makeCertificate("Velmar test authority", authorityKey.get(), nullptr, authorityKey.get());
    const Key serverKey = newKey();
    const Cert server = makeCertificate("127.0.0.1", serverKey.get(), authority.get(), authorityKey.get());

    writePem(folder_.file("ca.pem"), [&](BIO* f) { return PEM_write_bio_X509(f, authority.get()); });
    writePem(folder_.file("server.pem"), [&](BIO* f) { return PEM_write_bio_X509(f, server.get()); });
    writePem(folder_.file("server.key"),
             [&](BIO* f) { return PEM_write_bio_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    server_ = TlsFiles{folder_.file("server.pem").toStdString(), folder_.file("server.key").toStdString()};
}

std::string TestCertificates::authorityFile() const { return folder_.file("ca.pem").toStdString(); }

namespace {

bool systemStoreIsChecked()
{
#ifdef _WIN32
    // Wine's ntdll has a function of its own that Windows' has not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
#else
    return true;
#endif
}

}  // namespace

StoreWithoutTheTestAuthority::StoreWithoutTheTestAuthority()
{
    if (systemStoreIsChecked())
        return;
    other_ = std::make_unique<TestCertificates>();
    override_ = std::make_unique<platform::http::CertificateAuthorityOverride>(other_->authorityFile());
}

}  // namespace testsupport
