#pragma once
// A certificate authority and a server certificate for 127.0.0.1, made at test time with
// libcrypto in a folder of their own: an https loopback server shows the certificate, and
// the HTTP layer trusts it only when pointed at the authority's file.

#include "platform/http/Http.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QString>

#include <memory>

namespace testsupport {

class TestCertificates {
public:
    TestCertificates();   // throws when a certificate cannot be made
    const TlsFiles& server() const { return server_; }
    // The authority's certificate (PEM), for platform::http::CertificateAuthorityOverride.
    std::string authorityFile() const;

private:
    TempFolder folder_;
    TlsFiles server_;
};

// A store that does not know the test authority, for as long as it lives: the system's own, or
// under Wine, whose TLS takes every certificate unless libcurl is given authorities to check
// against, a file that holds only an authority of its own.
class StoreWithoutTheTestAuthority {
public:
    StoreWithoutTheTestAuthority();

private:
    std::unique_ptr<TestCertificates> other_;
    std::unique_ptr<platform::http::CertificateAuthorityOverride> override_;
};

}  // namespace testsupport
