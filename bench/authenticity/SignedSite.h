#pragma once
// The signed sample configuration that the benchmarks share: a folder holding
// velmarassist.ini and its signature, and the public key they verify with.

#include <QString>

namespace authbench {

struct SignedSite {
    QString folder;
    QString publicKey;
};

const SignedSite& signedSite();

}  // namespace authbench
