#include "services/ini/IniText.h"

#include <QStringDecoder>

#include <array>

namespace services {
namespace {

// Code page 1252 from 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,   // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,   // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,   // 98-9F
};

QString fromUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    const bool oddByte = bytes.size() % 2 != 0;
    QString text(units + (oddByte ? 1 : 0), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned first = in[2 * i];
        const unsigned second = in[2 * i + 1];
        out[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    // A lone last byte is the character of its own number, in either byte order.
    if (oddByte)
        out[units] = in[bytes.size() - 1];
    return text;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// UTF-8 as the platform's conversion reads it, with U+FFFD for what is not UTF-8: one for a
// byte that cannot start a character, one for a lead byte with its second byte when that byte
// is a continuation byte out of the lead's range (overlong forms, surrogates, beyond U+10FFFF),
// and one for the bytes of a sequence that ends too early.
QString fromUtf8WithReplacement(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    constexpr char16_t kReplacement = 0xFFFD;
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            text += QChar(char16_t(lead));
            ++i;
            continue;
        }
        const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4                ? 4
                                                                         : 0;
        if (length == 0 || i + 1 >= size || !isContinuation(in[i + 1])) {
            text += QChar(kReplacement);
            ++i;
            continue;
        }
        const unsigned char second = in[i + 1];
        const bool secondInRange = lead == 0xE0   ? second >= 0xA0
                                   : lead == 0xED ? second <= 0x9F
                                   : lead == 0xF0 ? second >= 0x90
                                   : lead == 0xF4 ? second <= 0x8F
                                                  : true;
        if (!secondInRange) {
            text += QChar(kReplacement);
            i += 2;
            continue;
        }
        char32_t code = lead & (0xFF >> (length + 1));
        qsizetype read = 1;
        while (read < length && i + read < size && isContinuation(in[i + read]))
            code = (code << 6) | (in[i + read++] & 0x3F);
        i += read;
        if (read < length) {
            text += QChar(kReplacement);
            continue;
        }
        if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
    }
    return text;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = windows1252ToUnicode(static_cast<unsigned char>(bytes[i]));
    return text;
}

// The bytes without a multi-byte UTF-8 sequence that starts within the last three bytes and
// needs more bytes than are left.
QByteArrayView withoutSplitTail(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (byte < 0x80)
            break;                  // a plain character: nothing is split
        if (byte < 0xC0)
            continue;               // a continuation byte: its lead is further back
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return length > back ? bytes.first(bytes.size() - back) : bytes;
    }
    return bytes;
}

}  // namespace

char16_t windows1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t(byte);
}

QString decodeIniText(QByteArrayView bytes, bool cut)
{
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16(bytes.sliced(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return fromUtf16(bytes.sliced(2), true);
    // With its mark the file is UTF-8 whatever it holds; what is not UTF-8 reads as U+FFFD.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
        return fromUtf8WithReplacement(cut ? withoutSplitTail(bytes) : bytes);
    }

    // A further byte-order mark is text like any other character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(cut ? withoutSplitTail(bytes) : bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

}  // namespace services
