// Drives the configuration reader with arbitrary bytes standing for a file. The first byte
// chooses a byte-order mark to put in front of the rest (none, UTF-8, UTF-16 little- or
// big-endian) and whether the bytes count as the start of a longer file. Besides the
// sanitizers' own checks it asserts the reader's promises for several look-ups: a value has at
// most 254 characters and never holds a line break or a NUL; the same names asked with blanks
// around them or in capitals give the same value; and ReadIni on a file holding the bytes
// answers what the index answers.

#include "services/ini/IniIndex.h"
#include "services/ini/IniText.h"
#include "services/ini/ReadIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

void check(bool promise)
{
    if (!promise)
        std::abort();
}

void checkValue(const QString& value)
{
    check(value.size() <= services::kMaxIniValueLength);
    for (QChar c : value)
        check(c != u'\r' && c != u'\n' && c != u'\0');
}

QString asciiUpper(QString name)
{
    for (QChar& c : name)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return name;
}

// Names to ask for: a few fixed ones and those the first lines of the text seem to hold, each
// key with the section header last seen before it.
std::vector<std::pair<QString, QString>> namesToAsk(const QString& text)
{
    std::vector<std::pair<QString, QString>> names = {
        {QStringLiteral("velmarassist"), QStringLiteral("versione")},
        {QStringLiteral("1"), QStringLiteral("nome")},
        {QString(), QString()},
    };
    QString section;
    int lines = 0;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (++lines > 16)
            break;
        const qsizetype close = line.lastIndexOf(u']');
        if (line.startsWith(u'[') && close > 0) {
            section = line.sliced(1, close - 1).toString();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0)
            names.emplace_back(section, line.first(equals).toString());
    }
    return names;
}

QString scratchFile()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("velmarassist.ini"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    QByteArray bytes(marks[data[0] & 3]);
    bytes.append(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const bool cut = (data[0] & 4) != 0;

    const QString text = services::decodeIniText(bytes, cut);
    const services::IniIndex index(text);
    const auto names = namesToAsk(text);
    for (const auto& [section, key] : names) {
        const QString value = index.value(section, key);
        checkValue(value);
        check(index.value(QStringLiteral(" \t") + section + QChar(0x1A), QChar(0x1A) + key + QChar(u' ')) == value);
        check(index.value(asciiUpper(section), asciiUpper(key)) == value);
    }

    // The same bytes through a file, a whole file never cut, for one input in eight: writing
    // the file costs more than the rest.
    if ((data[0] & 0x38) != 0)
        return 0;
    QFile file(scratchFile());
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();
    const services::IniIndex whole = cut ? services::IniIndex(services::decodeIniText(bytes)) : index;
    const auto& [section, key] = names.back();
    check(services::ReadIni(scratchFile(), section, key) == whole.value(section, key));
    return 0;
}
