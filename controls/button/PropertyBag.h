#pragma once
// The property bag a container keeps for each button instance: named values, keys matched
// without regard to case, in the order they were first written. Its stored form is a JSON
// document that round-trips every kind of value the button persists: 32-bit and 16-bit
// integers, 16-bit Booleans, colours, strings, fonts and pictures.

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

/// A picture as the button keeps it: the decoded image and, for icons and cursors, the fact
/// that it is one. The original file bytes are kept when known so that a stored picture is
/// written back exactly as it was read.
struct StoredPicture {
    QImage image;
    bool isIcon = false;
    QByteArray fileData;   // the picture file as loaded (PNG, JPEG, BMP, ICO, CUR), may be empty
    QByteArray format;     // its format name for the image reader, e.g. "jpeg", "ico"

    bool isNull() const { return image.isNull(); }
    bool operator==(const StoredPicture& other) const
    {
        return isIcon == other.isIcon && image == other.image;
    }
    /// Reads a picture file; a null picture when the bytes are not an image.
    static StoredPicture fromFileData(const QByteArray& bytes, const QByteArray& formatHint = {});
};
Q_DECLARE_METATYPE(StoredPicture)

/// The kinds of value a bag holds, as they are stored.
enum class BagKind { Integer, Short, Boolean, Colour, String, Font, Picture, Empty };

struct BagEntry {
    QString key;     // as first written
    BagKind kind = BagKind::Empty;
    QVariant value;  // qint32, qint16, bool, quint32 (colour), QString, QFont, StoredPicture
};

class PropertyBag {
public:
    /// Typed writers used by WriteProperties: the value is stored only when it differs from
    /// the default; a default of "none" (std::nullopt) always writes. Equality is numeric,
    /// whatever the widths.
    void WriteInteger(const QString& key, qint64 value, std::optional<qint64> defaultValue);
    void WriteShort(const QString& key, qint64 value, std::optional<qint64> defaultValue);
    void WriteBoolean(const QString& key, bool value, std::optional<bool> defaultValue);
    void WriteColour(const QString& key, quint32 value, std::optional<quint32> defaultValue);
    void WriteString(const QString& key, const QString& value, std::optional<QString> defaultValue);
    void WriteFont(const QString& key, const QFont& value);        // default none: always written
    void WritePicture(const QString& key, const StoredPicture& value);  // not written when null

    /// Typed readers used by ReadProperties: an absent key reads as the default. A present key
    /// of another numeric kind is converted (a Boolean reads -1 or 0 as a number).
    qint32 ReadInteger(const QString& key, qint32 defaultValue) const;
    qint16 ReadShort(const QString& key, qint16 defaultValue) const;
    bool ReadBoolean(const QString& key, bool defaultValue) const;
    quint32 ReadColour(const QString& key, quint32 defaultValue) const;
    QString ReadString(const QString& key, const QString& defaultValue) const;
    std::optional<QFont> ReadFont(const QString& key) const;
    StoredPicture ReadPicture(const QString& key) const;

    /// Raw access.
    void set(const QString& key, BagKind kind, const QVariant& value);
    const BagEntry* find(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }
    void remove(const QString& key);
    const std::vector<BagEntry>& entries() const { return entries_; }
    QStringList keys() const;
    bool isEmpty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    /// Stored form: a JSON array of {"key", "type", "value"} objects, in order.
    QJsonArray toJson() const;
    /// Parses the stored form; std::nullopt and a reason in *error when it is malformed.
    static std::optional<PropertyBag> fromJson(const QJsonArray& array, QString* error = nullptr);
    QByteArray toStoredForm() const;
    static std::optional<PropertyBag> fromStoredForm(const QByteArray& text, QString* error = nullptr);

    bool operator==(const PropertyBag& other) const;

private:
    BagEntry* findMutable(const QString& key);
    std::vector<BagEntry> entries_;
};
