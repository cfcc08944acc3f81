/*
 * Keeps a control's persisted properties as an ordered list of key, kind and value entries, with
 * keys matched without regard to case. The Write methods skip a value equal to the given default,
 * and the Read methods convert between the numeric kinds or fall back to the caller's default.
 * toJson and fromJson map the list to and from a JSON array of objects with "key", "type" and
 * "value". The stored form is that array as indented text. Pictures travel as their original file
 * bytes in base64, and are decoded under size limits before any pixels are allocated.
 */
#include "controls/button/PropertyBag.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

struct KindName {
    BagKind kind;
    const char* name;
};
// Each kind's name as written in the "type" field. kindName and kindFromName search this table in
// opposite directions, so a name read back always maps to the kind that wrote it.
constexpr KindName kKindNames[] = {
    {BagKind::Integer, "integer"}, {BagKind::Short, "short"},   {BagKind::Boolean, "boolean"},
    {BagKind::Colour, "colour"},   {BagKind::String, "string"}, {BagKind::Font, "font"},
    {BagKind::Picture, "picture"}, {BagKind::Empty, "empty"},
};

// A kind absent from the table is written as "empty".
QString kindName(BagKind kind)
{
    for (const auto& k : kKindNames)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return QStringLiteral("empty");
}

std::optional<BagKind> kindFromName(const QString& name)
{
    // Names are matched without regard to case, so "Integer" and "INTEGER" both read as Integer.
    // An unknown name gives nullopt, which fromJson reports as an unknown type.
    for (const auto& k : kKindNames)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

// Every numeric kind as a plain number: a Boolean is -1 or 0, a colour its 32-bit pattern.
std::optional<qint64> numberOf(const BagEntry& entry)
{
    // String, Font, Picture and Empty give nullopt, so reading one of them through ReadInteger,
    // ReadShort, ReadBoolean or ReadColour returns the caller's default.
    switch (entry.kind) {
    case BagKind::Integer:
    case BagKind::Short:
        return entry.value.toLongLong();
    case BagKind::Boolean:
        return entry.value.toBool() ? -1 : 0;
    case BagKind::Colour:
        return static_cast<qint64>(entry.value.toUInt());
    default:
        return std::nullopt;
    }
}

QJsonObject fontToJson(const QFont& font)
{
    QJsonObject o;
    o["family"] = font.family();
    o["size"] = font.pointSizeF();
    o["weight"] = font.weight();
    o["italic"] = font.italic();
    o["underline"] = font.underline();
    o["strikeout"] = font.strikeOut();
    return o;
}

std::optional<QFont> fontFromJson(const QJsonValue& v)
{
    // Family must be a string and size a number. A missing weight counts as 400. A size outside
    // (0, 1000) fails, and so does NaN, because every comparison with NaN is false.
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    if (!o["family"].isString() || !o["size"].isDouble())
        return std::nullopt;
    const double size = o["size"].toDouble();
    const int weight = o["weight"].toInt(400);
    if (!(size > 0 && size < 1000) || weight < 1 || weight > 1000)
        return std::nullopt;
    QFont font(o["family"].toString());
    font.setPointSizeF(size);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(o["italic"].toBool());
    font.setUnderline(o["underline"].toBool());
    font.setStrikeOut(o["strikeout"].toBool());
    return font;
}

QJsonObject pictureToJson(const StoredPicture& picture)
{
    QJsonObject o;
    QByteArray bytes = picture.fileData;
    QByteArray format = picture.format;
    // With the original file bytes present, they and their format are stored unchanged, so a save
    // and load round-trips the file byte for byte.
    if (bytes.isEmpty()) {
        // No original file: keep the pixels losslessly.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.image.save(&buffer, picture.isIcon ? "ico" : "png");
        format = picture.isIcon ? "ico" : "png";
    }
    o["format"] = QString::fromLatin1(format);
    o["icon"] = picture.isIcon;
    o["data"] = QString::fromLatin1(bytes.toBase64());
    return o;
}

std::optional<StoredPicture> pictureFromJson(const QJsonValue& v)
{
    // A null value is a valid empty picture, not a failure. Bad base64 or undecodable bytes fail
    // the entry.
    if (v.isNull())
        return StoredPicture{};
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    const auto decoded = QByteArray::fromBase64Encoding(o["data"].toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    StoredPicture picture = StoredPicture::fromFileData(*decoded, o["format"].toString().toLatin1());
    if (picture.isNull())
        return std::nullopt;
    // The "icon" field, when present, overrides the flag fromFileData derived from the format.
    if (o.contains("icon"))
        picture.isIcon = o["icon"].toBool();
    return picture;
}

// A number in the stored form: a JSON number, true/false, or a text such as "0x8000000F".
std::optional<qint64> jsonNumber(const QJsonValue& v)
{
    // Booleans become -1 and 0, the same numbers numberOf gives a Boolean entry.
    if (v.isBool())
        return v.toBool() ? -1 : 0;
    if (v.isDouble()) {
        // Only whole numbers inside the 64-bit range convert; the kind's own range is checked
        // by the caller. (Casting 1e300 or 0.5e19 to a 64-bit integer would be undefined.)
        const double d = v.toDouble();
        // 2^63 is exact in a double. The check admits -2^63 and excludes +2^63, and NaN fails both
        // comparisons.
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        if (!(d >= -kLimit && d < kLimit) || d != std::trunc(d))
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (v.isString()) {
        bool ok = false;
        // Base 0 reads "0x" as hexadecimal, a leading "0" as octal and anything else as decimal.
        // For example, "0x8000000F" gives 2147483663, which fits a colour but fails the Integer
        // range check.
        const qint64 n = v.toString().trimmed().toLongLong(&ok, 0);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// A button picture is small: a file that claims more than kMaxPicturePixels pixels, or whose
// decoding needs more than kPictureDecodeLimitMb, is not a picture the control can use, and
// is refused before its pixels are allocated.
constexpr qint64 kMaxPicturePixels = 2048 * 2048;
constexpr int kPictureDecodeLimitMb = 32;

// A PNG file is a signature and chunks, each a 4-byte big-endian length, a 4-byte type, the
// data and a 4-byte checksum. The PNG library allocates a chunk's declared length before it
// reads the data, so a file of a few hundred bytes declaring a 500 MB text chunk would cost
// that much memory: a chunk that runs past the end of the file makes the file no picture.
bool pngChunksFit(const QByteArray& bytes)
{
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Only PNG files are walked. Any other format passes and is left to the reader's own limits.
    if (!bytes.startsWith(QByteArray::fromRawData(kSignature, 8)))
        return true;  // not a PNG file
    qsizetype at = 8;
    // A tail shorter than a length and a type (8 bytes) ends the walk without being checked.
    while (bytes.size() - at >= 8) {
        quint64 length = 0;
        for (int i = 0; i < 4; ++i)
            length = (length << 8) | static_cast<quint8>(bytes[at + i]);
        // Each chunk needs its data plus 12 bytes of length, type and checksum. For example, a
        // 13-byte chunk at offset 8 needs 25 bytes from there on. The sum is done in 64 bits, so a
        // length near 2^32 cannot wrap.
        if (length + 12 > quint64(bytes.size() - at))
            return false;
        at += qsizetype(length) + 12;
    }
    return true;
}

QImage readBounded(QImageReader& reader)
{
    // The allocation limit is in megabytes and makes read() refuse a larger image.
    reader.setAllocationLimit(kPictureDecodeLimitMb);
    // The size comes from the header. When the header gives none, the check after reading catches
    // a large image instead. For example, 4096 x 1024 is exactly 2048 x 2048 pixels and passes,
    // while 4097 x 1024 is refused.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    QImage image = reader.read();
    if (qint64(image.width()) * image.height() > kMaxPicturePixels)
        return {};  // a reader that could not tell its size before reading
    return image;
}

QString colourText(quint32 colour)
{
    // The output is eight uppercase hexadecimal digits after "0x". For example, 0x8000000F stays
    // "0x8000000F", which jsonNumber reads back through base 0.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

StoredPicture StoredPicture::fromFileData(const QByteArray& bytes, const QByteArray& formatHint)
{
    StoredPicture picture;
    if (!pngChunksFit(bytes))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is asked before reading: the reader forgets it once the image is read.
    QImageReader reader(&buffer, formatHint);
    picture.format = reader.format();
    QImage image = readBounded(reader);
    // Only a hinted read gets a second attempt. The retry starts from the first byte and lets the
    // reader detect the format from content.
    if (image.isNull() && !formatHint.isEmpty()) {
        // The hint may be wrong; let the content decide.
        buffer.seek(0);
        QImageReader retry(&buffer);
        picture.format = retry.format();
        image = readBounded(retry);
    }
    if (image.isNull())
        return {};
    picture.image = image;
    picture.fileData = bytes;
    // Icons and cursors are recognised by the format the reader reported, not by the hint.
    picture.isIcon = picture.format == "ico" || picture.format == "cur";
    return picture;
}

BagEntry* PropertyBag::findMutable(const QString& key)
{
    // This is a linear scan, and the first case-insensitive match wins.
    for (auto& e : entries_)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const BagEntry* PropertyBag::find(const QString& key) const
{
    for (const auto& e : entries_)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

void PropertyBag::set(const QString& key, BagKind kind, const QVariant& value)
{
    // An existing entry takes the new kind and value but keeps its first key spelling and its
    // position. New keys are appended, so the list stays in first-write order.
    if (BagEntry* e = findMutable(key)) {
        e->kind = kind;
        e->value = value;
        return;
    }
    entries_.push_back(BagEntry{key, kind, value});
}

void PropertyBag::remove(const QString& key)
{
    // This removes every entry whose key matches without regard to case.
    std::erase_if(entries_, [&](const BagEntry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

QStringList PropertyBag::keys() const
{
    QStringList out;
    for (const auto& e : entries_)
        out << e.key;
    return out;
}

void PropertyBag::WriteInteger(const QString& key, qint64 value, std::optional<qint64> defaultValue)
{
    // When the value equals the default, nothing is written, so a later read with the same default
    // still yields that value. The stored number keeps the low 32 bits of value.
    if (defaultValue && *defaultValue == value)
        return;
    set(key, BagKind::Integer, QVariant::fromValue(static_cast<qint32>(value)));
}

void PropertyBag::WriteShort(const QString& key, qint64 value, std::optional<qint64> defaultValue)
{
    if (defaultValue && *defaultValue == value)
        return;
    set(key, BagKind::Short, QVariant::fromValue(static_cast<qint16>(value)));
}

void PropertyBag::WriteBoolean(const QString& key, bool value, std::optional<bool> defaultValue)
{
    if (defaultValue && *defaultValue == value)
        return;
    set(key, BagKind::Boolean, QVariant(value));
}

void PropertyBag::WriteColour(const QString& key, quint32 value, std::optional<quint32> defaultValue)
{
    if (defaultValue && *defaultValue == value)
        return;
    set(key, BagKind::Colour, QVariant::fromValue(value));
}

void PropertyBag::WriteString(const QString& key, const QString& value, std::optional<QString> defaultValue)
{
    if (defaultValue && *defaultValue == value)
        return;
    set(key, BagKind::String, QVariant(value));
}

// Fonts have no default and are always written.
void PropertyBag::WriteFont(const QString& key, const QFont& value)
{
    set(key, BagKind::Font, QVariant::fromValue(value));
}

void PropertyBag::WritePicture(const QString& key, const StoredPicture& value)
{
    // A null picture is never written, so reading the key falls back to an empty picture.
    if (value.isNull())
        return;
    set(key, BagKind::Picture, QVariant::fromValue(value));
}

qint32 PropertyBag::ReadInteger(const QString& key, qint32 defaultValue) const
{
    const BagEntry* e = find(key);
    if (!e)
        return defaultValue;
    const auto n = numberOf(*e);
    // Any numeric kind converts. For example, a colour 0x8000000F read as an Integer gives
    // -2147483633, and a Boolean true gives -1.
    return n ? static_cast<qint32>(*n) : defaultValue;
}

qint16 PropertyBag::ReadShort(const QString& key, qint16 defaultValue) const
{
    const BagEntry* e = find(key);
    if (!e)
        return defaultValue;
    const auto n = numberOf(*e);
    // Only the low 16 bits are kept. For example, an Integer 70000 reads as 4464.
    return n ? static_cast<qint16>(*n) : defaultValue;
}

bool PropertyBag::ReadBoolean(const QString& key, bool defaultValue) const
{
    const BagEntry* e = find(key);
    if (!e)
        return defaultValue;
    const auto n = numberOf(*e);
    // Any nonzero number counts as true, including a colour or an integer.
    return n ? *n != 0 : defaultValue;
}

quint32 PropertyBag::ReadColour(const QString& key, quint32 defaultValue) const
{
    const BagEntry* e = find(key);
    if (!e)
        return defaultValue;
    const auto n = numberOf(*e);
    return n ? static_cast<quint32>(*n) : defaultValue;
}

QString PropertyBag::ReadString(const QString& key, const QString& defaultValue) const
{
    const BagEntry* e = find(key);
    if (!e)
        return defaultValue;
    // Text is returned as stored, and numeric kinds come back in decimal. For example, a Boolean
    // true reads as "-1".
    if (e->kind == BagKind::String)
        return e->value.toString();
    if (const auto n = numberOf(*e))
        return QString::number(*n);
    return defaultValue;
}

std::optional<QFont> PropertyBag::ReadFont(const QString& key) const
{
    const BagEntry* e = find(key);
    // Fonts and pictures are returned only from an entry of exactly their own kind.
    if (!e || e->kind != BagKind::Font)
        return std::nullopt;
    return e->value.value<QFont>();
}

StoredPicture PropertyBag::ReadPicture(const QString& key) const
{
    const BagEntry* e = find(key);
    if (!e || e->kind != BagKind::Picture)
        return {};
    return e->value.value<StoredPicture>();
}

QJsonArray PropertyBag::toJson() const
{
    QJsonArray array;
    for (const auto& e : entries_) {
        QJsonObject o;
        o["key"] = e.key;
        o["type"] = kindName(e.kind);
        switch (e.kind) {
        case BagKind::Integer:
        case BagKind::Short:
            o["value"] = static_cast<qint64>(e.value.toLongLong());
            break;
        case BagKind::Boolean:
            o["value"] = e.value.toBool();
            break;
        case BagKind::Colour:
            // Colours are written as hexadecimal text, not as a JSON number, so the 32-bit pattern
            // reads back exactly.
            o["value"] = colourText(e.value.toUInt());
            break;
        case BagKind::String:
            o["value"] = e.value.toString();
            break;
        case BagKind::Font:
            o["value"] = fontToJson(e.value.value<QFont>());
            break;
        case BagKind::Picture:
            o["value"] = pictureToJson(e.value.value<StoredPicture>());
            break;
        case BagKind::Empty:
            o["value"] = QJsonValue::Null;
            break;
        }
        array.append(o);
    }
    return array;
}

std::optional<PropertyBag> PropertyBag::fromJson(const QJsonArray& array, QString* error)
{
    // The whole bag fails at the first bad entry, and error receives the reason when the caller
    // passes one.
    auto fail = [&](const QString& why) -> std::optional<PropertyBag> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    PropertyBag bag;
    for (const QJsonValue& item : array) {
        if (!item.isObject())
            return fail(QStringLiteral("entry is not an object"));
        const QJsonObject o = item.toObject();
        const QString key = o["key"].toString();
        if (key.isEmpty())
            return fail(QStringLiteral("entry without a key"));
        const auto kind = kindFromName(o["type"].toString());
        if (!kind)
            return fail(QStringLiteral("unknown type for %1").arg(key));
        const QJsonValue v = o["value"];
        QVariant value;
        switch (*kind) {
        case BagKind::Integer:
        case BagKind::Short:
        case BagKind::Boolean:
        case BagKind::Colour: {
            const auto n = jsonNumber(v);
            if (!n)
                return fail(QStringLiteral("%1: not a number").arg(key));
            // Each numeric kind checks its own range, because jsonNumber admits anything within 64
            // bits.
            if (*kind == BagKind::Integer) {
                if (*n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
                    return fail(QStringLiteral("%1: out of the 32-bit range").arg(key));
                value = QVariant::fromValue(static_cast<qint32>(*n));
            } else if (*kind == BagKind::Short) {
                if (*n < std::numeric_limits<qint16>::min() || *n > std::numeric_limits<qint16>::max())
                    return fail(QStringLiteral("%1: out of the 16-bit range").arg(key));
                value = QVariant::fromValue(static_cast<qint16>(*n));
            } else if (*kind == BagKind::Boolean) {
                value = QVariant(*n != 0);
            } else {
                // A colour may be written as its unsigned pattern or as a signed 32-bit value.
                if (*n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<quint32>::max())
                    return fail(QStringLiteral("%1: not a 32-bit colour").arg(key));
                value = QVariant::fromValue(static_cast<quint32>(*n));
            }
            break;
        }
        case BagKind::String:
            if (!v.isString())
                return fail(QStringLiteral("%1: not a text").arg(key));
            value = v.toString();
            break;
        case BagKind::Font: {
            const auto font = fontFromJson(v);
            if (!font)
                return fail(QStringLiteral("%1: not a font").arg(key));
            value = QVariant::fromValue(*font);
            break;
        }
        case BagKind::Picture: {
            const auto picture = pictureFromJson(v);
            if (!picture)
                return fail(QStringLiteral("%1: not a picture").arg(key));
            value = QVariant::fromValue(*picture);
            break;
        }
        case BagKind::Empty:
            // An Empty entry keeps an invalid QVariant whatever its "value" held.
            break;
        }
        // A repeated key, even one differing only in case, overwrites the earlier entry through
        // set. The first spelling and position remain.
        bag.set(key, *kind, value);
    }
    return bag;
}

QByteArray PropertyBag::toStoredForm() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

std::optional<PropertyBag> PropertyBag::fromStoredForm(const QByteArray& text, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    // The reason comes from the parser when the text is not JSON, or is "not a list of entries"
    // when the JSON is valid but not an array.
    if (parseError.error != QJsonParseError::NoError || !doc.isArray()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                   : QStringLiteral("not a list of entries");
        return std::nullopt;
    }
    return fromJson(doc.array(), error);
}

bool PropertyBag::operator==(const PropertyBag& other) const
{
    // Equality depends on order, and keys compare with case here, unlike find.
    if (entries_.size() != other.entries_.size())
        return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const BagEntry& a = entries_[i];
        const BagEntry& b = other.entries_[i];
        if (a.key != b.key || a.kind != b.kind)
            return false;
        switch (a.kind) {
        case BagKind::Font: {
            const QFont fa = a.value.value<QFont>(), fb = b.value.value<QFont>();
            // Fonts are compared only on the six fields fontToJson stores, so fonts that survive a
            // round trip compare equal.
            if (fa.family() != fb.family() || fa.pointSizeF() != fb.pointSizeF() || fa.weight() != fb.weight()
                || fa.italic() != fb.italic() || fa.underline() != fb.underline() || fa.strikeOut() != fb.strikeOut())
                return false;
            break;
        }
        case BagKind::Picture:
            if (!(a.value.value<StoredPicture>() == b.value.value<StoredPicture>()))
                return false;
            break;
        default:
            if (a.value != b.value)
                return false;
        }
    }
    return true;
}
