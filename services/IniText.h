#pragma once
// A small reader and editor for the INI text of the site's files, for the code that must look
// at a configuration's bytes rather than at a file on disk: the trust chain reads "serie" from
// the exact bytes it verified, and the publishing tool reads its sections file and edits the
// configuration it signs. Look-ups follow the launcher's reader: names without regard to case,
// the first section of a name and the first line of a key in it, blanks around the value
// removed and one pair of surrounding quotes removed.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace services {

struct IniEntry {
    QString key;
    QString value;
    int line = 0;  // 1-based line number in the text
};

struct IniSection {
    QString name;
    int line = 0;
    std::vector<IniEntry> entries;
};

struct IniDocument {
    std::vector<IniSection> sections;  // in file order, duplicates included
    // Lines that are neither blank, a comment (";" or "#"), a section header nor key=value,
    // and key lines before the first section: a strict reader reports them.
    std::vector<int> strayLines;

    // The value of key in the first section of that name; nullopt when either is missing.
    std::optional<QString> find(QStringView section, QStringView key) const;
    // As find, with "" for anything missing.
    QString value(QStringView section, QStringView key) const { return find(section, key).value_or(QString()); }
};

// The file's text: UTF-8 when it is valid UTF-8 (a byte-order mark is dropped), otherwise
// single-byte text read as Latin-1.
QString DecodeIniText(const QByteArray& bytes);

IniDocument ParseIni(const QByteArray& bytes);

// The text with key set to value in the first section of that name: the key's first line in
// that section is replaced, or a line is added after the section's last entry; a missing section
// is added at the end. Every other line is kept byte for byte.
QByteArray WithIniValue(const QByteArray& bytes, const QString& section, const QString& key, const QString& value);

}  // namespace services
