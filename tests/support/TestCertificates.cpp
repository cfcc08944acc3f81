#include "support/TestCertificates.h"

#include <QProcess>
#include <QStringList>

#include <stdexcept>

namespace testsupport {
namespace {

void openssl(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("openssl " + arguments.join(' ').toStdString() + ": " +
                                 process.readAll().toStdString());
}

}  // namespace

TestCertificates::TestCertificates()
{
    const QString ecKey = QStringLiteral("ec");
    const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
    openssl({"req", "-x509", "-newkey", ecKey, "-pkeyopt", curve, "-nodes", "-days", "2", "-subj",
             "/CN=Velmar test authority", "-keyout", folder_.file("ca.key"), "-out", folder_.file("ca.pem")});
    openssl({"req", "-new", "-newkey", ecKey, "-pkeyopt", curve, "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
             folder_.file("server.key"), "-out", folder_.file("server.csr")});
    if (!writeFile(folder_.file("server.ext"), "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"))
        throw std::runtime_error("cannot write the certificate's extensions");
    openssl({"x509", "-req", "-in", folder_.file("server.csr"), "-CA", folder_.file("ca.pem"), "-CAkey",
             folder_.file("ca.key"), "-CAcreateserial", "-days", "2", "-extfile", folder_.file("server.ext"), "-out",
             folder_.file("server.pem")});
    server_ = TlsFiles{folder_.file("server.pem").toStdString(), folder_.file("server.key").toStdString()};
}

std::string TestCertificates::authorityFile() const { return folder_.file("ca.pem").toStdString(); }

}  // namespace testsupport
