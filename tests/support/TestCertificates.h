#pragma once
// A certificate authority and a server certificate for 127.0.0.1, made at test time with the
// openssl program in a folder of their own: an https loopback server shows the certificate, and
// the HTTP layer trusts it only when pointed at the authority's file.

#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QString>

namespace testsupport {

class TestCertificates {
public:
    TestCertificates();   // throws when openssl fails
    const TlsFiles& server() const { return server_; }
    // The authority's certificate (PEM), for platform::http::CertificateAuthorityOverride.
    std::string authorityFile() const;

private:
    TempFolder folder_;
    TlsFiles server_;
};

}  // namespace testsupport
