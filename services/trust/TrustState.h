#pragma once
// What the launcher remembers of the signed configurations it has accepted, kept in two small
// files beside the configuration in the data folder:
// - "serie-min": the highest serie ever accepted. Nothing older is installed again, also when
//   the pair itself is later lost or left unverifiable by a crash. It is never lowered and the
//   launcher never deletes it.
// - "chiavi": the signing keys in force after a key rotation: the key the configuration is
//   signed with now and the next one a verified configuration announced. It belongs to the
//   build key it was derived from; a launcher built with another key ignores it.
// Both are written through a temporary file, synced and renamed, before the pair they describe
// is installed, so that a crash never leaves the floor below a pair that was in use.

#include <QByteArray>
#include <QString>

#include <vector>

namespace services {

inline const QString kFloorFileName = QStringLiteral("serie-min");
inline const QString kKeysFileName = QStringLiteral("chiavi");

// The floor before anything was accepted (the build setting, or a test's override).
qint64 BuildMinimumSerie();

// Replaces the build floor for as long as it lives.
class MinimumSerieOverride {
public:
    explicit MinimumSerieOverride(qint64 serie);
    ~MinimumSerieOverride();
    MinimumSerieOverride(const MinimumSerieOverride&) = delete;
    MinimumSerieOverride& operator=(const MinimumSerieOverride&) = delete;

private:
    qint64 previous_;
};

struct TrustState {
    qint64 floor = 0;          // the highest serie accepted, at least the build floor
    QByteArray currentKey;     // the key configurations are signed with now (32 bytes)
    QByteArray nextKey;        // the key announced to follow it; empty when none

    // The keys a configuration may be signed with: the current one and the announced one.
    std::vector<QByteArray> acceptedKeys() const;

    // The state after accepting a configuration signed with signer that announces announced
    // (empty: no announcement). Signed with the announced key and no longer announcing it, the
    // configuration retires the old key; signed with the current key, its announcement (or its
    // lack of one) replaces the stored one.
    TrustState afterAccepting(qint64 serie, const QByteArray& signer, const QByteArray& announced) const;

    bool operator==(const TrustState&) const = default;
};

// The state kept in folder for the build key buildKey (32 bytes). Missing or unreadable files
// give the defaults: the build floor and the build key alone.
TrustState LoadTrustState(const QString& folder, const QByteArray& buildKey);

// Writes what differs from the state on disk, durably; false when a file could not be written.
bool StoreTrustState(const QString& folder, const QByteArray& buildKey, const TrustState& state);

}  // namespace services
