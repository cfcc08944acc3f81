#pragma once
// The lines of a configuration text as the publishing tool sees them: the sections in file
// order with their line numbers, for a strict check of a hand-written file, and the editing of
// one value with every other byte kept. Lines are classified by the reader's own rules
// (ReadIniLine), so what is listed or edited here is what the launcher reads.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace services {

struct IniListedEntry {
    QString key;
    QString value;
    int line = 0;  // 1-based line number in the text
};

struct IniListedSection {
    QString name;
    int line = 0;
    std::vector<IniListedEntry> entries;  // every key line, duplicates included
};

struct IniListing {
    std::vector<IniListedSection> sections;  // in file order, duplicates included
    // Lines that are neither blank, a comment (starting with ";" or "#"), a section header nor
    // key=value, and key lines before the first header: a strict reader reports them.
    std::vector<int> strayLines;
};

IniListing ListIni(QByteArrayView bytes);

// The text with key set to value in the first section of that name: the key's first line in
// that section is replaced, or a line is added after the section's last entry; a missing section
// is added at the end. Every other line is kept byte for byte.
QByteArray WithIniValue(const QByteArray& bytes, const QString& section, const QString& key, const QString& value);

// The text without any line of key in the first section of that name; every other line is kept
// byte for byte.
QByteArray WithoutIniKey(const QByteArray& bytes, const QString& section, const QString& key);

}  // namespace services
