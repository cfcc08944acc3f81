#include "services/trust/TrustState.h"

#include "services/trust/Authenticity.h"
#include "services/ini/IniIndex.h"
#include "services/transfer/TempFiles.h"

#include "velmar_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace services {
namespace {

constexpr qint64 kMaxStateFileBytes = 1024;

qint64 buildFloor = velmar::config::kConfigMinSerie;

std::optional<QByteArray> readStateFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(kMaxStateFileBytes + 1);
    if (bytes.size() > kMaxStateFileBytes)
        return std::nullopt;
    return bytes;
}

// The floor file holds one serie in the configuration's own form.
QByteArray floorText(qint64 floor) { return QByteArray::number(floor) + '\n'; }

std::optional<qint64> parseFloor(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return SerieOf("[velmarassist]\nserie=" + trimmed + "\n");
}

// The keys file: "base", the build key the state belongs to; "in-uso", the key in force;
// "successiva", the announced one (absent when none).
QByteArray keysText(const QByteArray& buildKey, const TrustState& state)
{
    QByteArray text = "[chiavi]\nbase=" + ToBase64(buildKey) + "\nin-uso=" + ToBase64(state.currentKey) + "\n";
    if (!state.nextKey.isEmpty())
        text += "successiva=" + ToBase64(state.nextKey) + "\n";
    return text;
}

QString folderFile(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

}  // namespace

qint64 BuildMinimumSerie() { return buildFloor; }

MinimumSerieOverride::MinimumSerieOverride(qint64 serie) : previous_(buildFloor) { buildFloor = serie; }

MinimumSerieOverride::~MinimumSerieOverride() { buildFloor = previous_; }

std::vector<QByteArray> TrustState::acceptedKeys() const
{
    std::vector<QByteArray> keys;
    if (!currentKey.isEmpty())
        keys.push_back(currentKey);
    if (!nextKey.isEmpty() && nextKey != currentKey)
        keys.push_back(nextKey);
    return keys;
}

TrustState TrustState::afterAccepting(qint64 serie, const QByteArray& signer, const QByteArray& announced) const
{
    TrustState next = *this;
    next.floor = std::max(floor, serie);
    if (signer == currentKey) {
        next.nextKey = announced == currentKey ? QByteArray() : announced;
    } else if (signer == nextKey && announced != nextKey) {
        // The switch is done: the old key is no longer accepted.
        next.currentKey = nextKey;
        next.nextKey = announced == nextKey ? QByteArray() : announced;
    }
    return next;
}

TrustState LoadTrustState(const QString& folder, const QByteArray& buildKey)
{
    TrustState state;
    state.floor = BuildMinimumSerie();
    state.currentKey = buildKey;
    if (const std::optional<QByteArray> text = readStateFile(folderFile(folder, kFloorFileName))) {
        // A file that does not read as a serie leaves the build floor; the next accepted
        // configuration writes it anew.
        if (const std::optional<qint64> stored = parseFloor(*text))
            state.floor = std::max(state.floor, *stored);
    }
    if (const std::optional<QByteArray> text = readStateFile(folderFile(folder, kKeysFileName))) {
        const QByteArray base = DecodePublicKey(ReadIniText(*text, u"chiavi", u"base"));
        const QByteArray current = DecodePublicKey(ReadIniText(*text, u"chiavi", u"in-uso"));
        const QString nextText = ReadIniText(*text, u"chiavi", u"successiva");
        const QByteArray next = DecodePublicKey(nextText);
        // Only a state derived from this build's key counts, and only a whole one.
        if (!buildKey.isEmpty() && base == buildKey && !current.isEmpty() && (nextText.isEmpty() || !next.isEmpty())) {
            state.currentKey = current;
            state.nextKey = next;
        }
    }
    return state;
}

bool StoreTrustState(const QString& folder, const QByteArray& buildKey, const TrustState& state)
{
    const TrustState stored = LoadTrustState(folder, buildKey);
    const QString floorPath = folderFile(folder, kFloorFileName);
    // The floor file is written whenever it does not hold the floor itself, so that a floor
    // taken from the build setting alone is kept too.
    const std::optional<QByteArray> floorOnDisk = readStateFile(floorPath);
    if (!floorOnDisk || parseFloor(*floorOnDisk) != state.floor) {
        if (state.floor < stored.floor)
            return false;  // never lowered
        if (!ReplaceFileDurably(floorPath, floorText(state.floor), 0600))
            return false;
    }
    if (stored.currentKey == state.currentKey && stored.nextKey == state.nextKey)
        return true;
    return ReplaceFileDurably(folderFile(folder, kKeysFileName), keysText(buildKey, state), 0600);
}

}  // namespace services
